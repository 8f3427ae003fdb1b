// Picture statements: the result lines formatted by a picture, each item
// filling the picture's next field and the literal text between them written
// as it stands.
#pragma once

#include <string_view>

#include "runtime/print.hpp"

namespace bonferroni {

void begin_picture(PrintStatement& statement, std::string_view picture);
void print_picture_item(Runtime& rt, PrintStatement& statement, const Item& item, ItemEnd end);

}  // namespace bonferroni
