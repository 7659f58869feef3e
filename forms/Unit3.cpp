// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit3.h"

// Starts null; the constructor does not set it.
TForm3* Form3 = nullptr;

// The true makes the text read-only; the editable TForm2 passes false.
TForm3::TForm3(QWidget* parent)
    : TDocumentWindow(parent, QStringLiteral("Запуск и управление"), QSize(537, 478), QRect(), true,
                      QStringLiteral("help.rtf")) {}
