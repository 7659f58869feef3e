// SPDX-License-Identifier: GPL-3.0-or-later
// The run as the titles of saved pictures and the window "Кинематика тела" name it, from the
// model's own parameters and point (never from a control's text), and with the title of the
// variant opened.
#pragma once

#include <QString>

#include "model/motion_model.h"

namespace forms {

// The tracked point: "точка контакта на основании" and "центр основания" on the base circle,
// else the point of the surface at its depth in percent of the height from the apex.
QString PointCaption(const melovir::MotionParameters& m);

// The run's parameters and point as one line: "H = 30, α = 20°, …, точка: …, Длительность
// 10,8, Дельта t 0,02".
QString RunParametersText(const melovir::MotionParameters& m);

// A caption with a variant's title after its own text ("… — Вариант 3"); without a title, the
// caption as it is.
QString WithVariantTitle(const QString& caption, const QString& title);

}  // namespace forms
