// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/form_fonts.h"

#include <QApplication>

namespace forms {

// Builds the windows' font, makes it the application default and registers its families as
// substitutes for two other face names.
QFont SansSerifFont(int pixelSize, bool bold, bool underline) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

void UseWindowFaceEverywhere() {
  const QFont face = SansSerifFont(11);
  QApplication::setFont(face);
  for (const QString& named : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")}) {
    QStringList standIns = face.families();
    // A name is not its own substitute: Tahoma gets only Liberation Sans, MS Sans Serif gets both
    // families.
    standIns.removeAll(named);
    QFont::insertSubstitutions(named, standIns);
  }
}

}  // namespace forms
