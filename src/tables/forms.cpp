/*
 * Picks the row writer: JSON when asked for, otherwise CSV.
 */
#include "tables/forms.hpp"

namespace bonferroni::cli {

const RowForm& row_form(const Request& request) { return request.form == Form::kJson ? kJsonForm : kCsvForm; }

}  // namespace bonferroni::cli
