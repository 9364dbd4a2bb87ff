#pragma once
// Runs a step of a harness that reads recordings and drops the errors the readers and
// converters report by design (their exceptions for damaged input); anything else passes on
// and ends the run.

#include "jd_pkvd_fc/pkvd/Range.h"
#include "jd_pkvd_fc/pkvd/WkTimeCode.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/Utility/ulvoFile.h"

namespace fuzz {

template <typename F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const ulvo::ulvoException&) {  // BaseFcException and PKVDException among them
  } catch (const ulvo::ulvoRfile::XSeek&) {
  } catch (const ulvo::ulvoRfile::XRead&) {
  } catch (const jd_pkvd_fc::Range<long>::illegal&) {
  } catch (const jd_pkvd_fc::Range<short>::illegal&) {
  } catch (const jd_pkvd_fc::WkTimeError&) {
  }
}

}  // namespace fuzz
