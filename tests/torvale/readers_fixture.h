// The model readers run in the order the model assembly calls them, on the small model files of data/model.
#pragma once
#include "tests/torvale/model_fixture.h"

#include "torvale/biofile.h"
#include "torvale/bladder.h"
#include "torvale/f1file.h"
#include "torvale/gitract.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {

class Readers : public ModelFixture {
 protected:
  // Parent's model for ingestion: route model, f1, systemic, bladder; sort and sources; rates.
  void ingestion(const std::string& f1file = "") {
    try {
      ingestion_steps(f1file);
    } catch (...) {
      ADD_FAILURE() << console_text() << "\n" << log_text();
      throw;
    }
  }
  void ingestion_steps(const std::string& f1file) {
    STDNAM(ctx_, model());
    TIMEGIT(ctx_, model(), chain_, "icrp30.git");
    TIMEF1(ctx_, model(), chain_, f1file, 1, ' ');
    TIMEBIO(ctx_, model(), chain_, "Sr.def", 1);
    TIMEBLD(ctx_, model(), chain_);
    sort_grid();
    COMPRAKE(ctx_, model(), chain_);
    DATAGIT(ctx_, model(), chain_, "icrp30.git");
    DATAF1(ctx_, model(), chain_, f1file, 1, ' ');
    DATABIO(ctx_, model(), chain_, "Sr.def", 1);
    BLADDAT(ctx_, model(), chain_, 1);
  }
  int tran(const std::string& d, const std::string& r) { return model().irmatrix[comp(d)][comp(r)]; }
  float rate(const std::string& d, const std::string& r, int k, int m = 1) {
    return model().trate[tran(d, r)][k][m];
  }
};

}  // namespace qiro::torvale::test
