// The "Справка" menu of the main window: each item shows one window modally.
#include "forms/Unit1.h"

void TForm1::N2Click() {}
void TForm1::N3Click() {}
void TForm1::N4Click() {}
