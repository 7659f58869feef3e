// Parameter entry of the main window: the entry fields and the point list change the model.
#include "forms/Unit1.h"

void TForm1::WireParameterEntry() {}

void TForm1::Edit2Change() {}
void TForm1::Edit3Change() {}
void TForm1::Edit25Change() {}
void TForm1::Edit1Change() {}
void TForm1::Edit4Change() {}
void TForm1::Edit6Change() {}
void TForm1::Edit8Change() {}
void TForm1::Edit10Change() {}
void TForm1::Edit11Change() {}
void TForm1::ComboBox1Change() {}
void TForm1::ComboBox1CloseUp() {}
