#include "flow/program.hpp"

#include <utility>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "flow/locations.hpp"
#include "flow/menu.hpp"
#include "flow/option_flows.hpp"
#include "flow/start_up.hpp"
#include "flow/working_values.hpp"

namespace bonferroni {
namespace {

void main_loop(Runtime& rt, WorkingValues& values) {
  for (;;) {
    show_title_screen(rt);
    show_menu(rt);
    values.option = ask_option(rt);
    if (values.option == StatisticKind::kReturnToMainMenu) return;
    begin_step(rt, kOptionDispatchLocation);
    run_option_flow(rt, values, values.option);
  }
}

}  // namespace

void run_program(Runtime& rt) {
  WorkingValues values;
  Place place = [&rt, &values] { start_up(rt, values); };
  for (;;) {
    try {
      place();
      main_loop(rt, values);
      // The handler works on this frame's values, so it goes with them.
      trap_off(rt);
      return;
    } catch (ResumeRequest& request) {
      // The work that failed is dropped with the frames it ran in.
      place = std::move(request.place);
    }
  }
}

}  // namespace bonferroni
