// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel's texts beside melovir-table's: the same run computed by the tool, written
// as the panel writes it (--format panel), row by row in the order of the panel's fields.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Unit1.h"
#include "tools/melovir_table.h"

namespace panel_table {

// The result fields in the order of melovir-table's default columns after "step".
inline QStringList PanelTexts(const TForm1& form) {
  QStringList texts;
  for (const QLineEdit* field :
       {form.Edit12, form.Edit13, form.Edit14, form.Edit15, form.Edit16, form.Edit17, form.Edit18,
        form.Edit22, form.Edit19, form.Edit20, form.Edit21, form.Edit23}) {
    texts << field->text();
  }
  return texts;
}

// The rows melovir-table writes with args and --format panel, each without its step: row 0 is
// the first step of a stepped run (or the first moment of --at). Empty when the tool fails.
inline std::vector<QStringList> TableRows(std::vector<std::string_view> args) {
  args.push_back("--format");
  args.push_back("panel");
  std::ostringstream out, err;
  if (melovir::table::Run(args, out, err) != melovir::table::kExitOk) return {};
  std::vector<QStringList> rows;
  std::istringstream lines(out.str());
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    rows.push_back(QString::fromStdString(line).split(u';').mid(1));
  }
  return rows;
}

}  // namespace panel_table
