// SPDX-License-Identifier: GPL-3.0-or-later
// The "Справка" menu of the main window: each item shows one window modally and returns when
// it closes; the window's result is not used.
#include "forms/About.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

void TForm1::N2Click() { Form2->exec(); }
void TForm1::N3Click() { Form3->exec(); }
void TForm1::N4Click() { AboutBox->exec(); }
