// The layout every data table shares: a list of sheets, each a name and an ordered list of rows,
// plus the column description a row type gives so one loader can fill any table.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rw {

template <class ParamT>
struct ExcelSheet {
  std::string name;
  std::vector<ParamT> list;
};

// One CSV column: its header name and the row field it fills.
template <class ParamT>
struct TableColumn {
  std::string_view name;
  std::variant<int ParamT::*, float ParamT::*, bool ParamT::*, std::string ParamT::*> field;
};

}  // namespace rw
