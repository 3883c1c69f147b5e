#include "platform/stop.h"

#include "platform/textfile.h"

#include <cstdio>
#include <exception>
#include <iostream>

namespace qiro {

void stop_with_code(const std::string& code) { throw Stop(1, code); }

void stop_run(int status) { throw Stop(status == 0 ? 1 : status, ""); }

int run_main(const std::function<int()>& body) {
  try {
    return body();
  } catch (const Stop& s) {
    std::cout.flush();
    if (!s.code.empty()) std::cout << s.code << '\n';
    std::cout.flush();
    return s.status == 0 ? 1 : s.status;
  } catch (const WriteError& e) {
    // Output that could not be written: the pending outputs were discarded on the way here.
    std::cout.flush();
    std::cout << " **** FATAL ERROR while writing file " << e.file << ":\n      " << e.reason << " ****\n";
    std::cout.flush();
    return 1;
  } catch (const std::exception& e) {
    // A fault that no routine turned into its own message still ends the run cleanly.
    std::cout.flush();
    std::cout << " **** Run ended by an unexpected error: " << e.what() << " ****\n";
    std::cout.flush();
    return 1;
  }
}

}  // namespace qiro
