#include "pelmora/pkvdinfo/testing/FamilyRecordings.h"

#include <stdexcept>

#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/fc/testing/V4Fixture.h"
#include "jd_pkvd_fc/fc/testing/ViFixture.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/pkvdinfo/testing/OverridingServer.h"

namespace pelmora::testkit {

namespace jt = jd_pkvd_fc::testing;

std::vector<std::string> FamilyNames() {
  return {"jd", "jd-multi", "qv", "qv5", "qv8", "wk", "wk-v2", "tx893", "v4", "vi"};
}

namespace {

template <class Recording, class Options>
std::shared_ptr<void> Keep(const Options& o, std::string& path) {
  auto r = std::make_shared<Recording>(o);
  path = r->path;
  return r;
}

std::shared_ptr<void> QvWk(const std::string& type, bool wk, bool v2, std::string& path) {
  jt::QvWkOptions o;
  o.deviceType = type;
  o.wk = wk;
  o.wkV2 = v2;
  // The QV5 converter knows the read-out of code 8.
  if (type == "qv5 ") o.readoutType = 1;
  return Keep<jt::QvWkRecording>(o, path);
}

}  // namespace

std::unique_ptr<OpenRecording> OpenFamilyRecording(const std::string& family, const PropertyOverrides& overrides) {
  auto r = std::make_unique<OpenRecording>();
  if (family == "jd" || family == "jd-multi") {
    auto dir = std::make_shared<jt::TempDir>();
    JdRecordingSpec spec;
    if (family == "jd-multi") spec.blocks = {{-5, 9}, {0, 19}, {-10, 4}};
    r->path = WriteJdRecording(dir->File("rec.pkv"), spec);
    r->files = dir;
  } else if (family == "qv") {
    r->files = QvWk("qv2 ", false, false, r->path);
  } else if (family == "qv5") {
    r->files = QvWk("qv5 ", false, false, r->path);
  } else if (family == "qv8") {
    r->files = QvWk("qv8 ", false, false, r->path);
  } else if (family == "tx893") {
    r->files = QvWk("qva0", false, false, r->path);
  } else if (family == "wk" || family == "wk-v2") {
    r->files = QvWk("wkq1", true, family == "wk-v2", r->path);
  } else if (family == "v4") {
    r->files = Keep<jt::V4Recording>(jt::V4Options{}, r->path);
  } else if (family == "vi") {
    r->files = Keep<jt::ViRecording>(jt::ViOptions{}, r->path);
  } else {
    throw std::invalid_argument("no recording of family " + family);
  }
  if (!overrides.empty()) {
    r->client.SetObjectFactory([overrides](CJdPkvdFcDriver& driver) {
      const platform::com::HRESULT hr = driver.CreateDispatch();
      if (platform::com::failed(hr)) return hr;
      auto server = platform::com::makeObject<OverridingServer>(
          platform::com::ComPtr<platform::com::IDispatch>(driver.GetDispatch()));
      server->overrides = overrides;
      driver.AttachDispatch(platform::com::ComPtr<platform::com::IDispatch>(server.get()));
      return platform::com::S_OK;
    });
  }
  if (!r->client.Connect(r->path, false, 0, 16)) throw std::runtime_error("cannot connect " + r->path);
  // The processor's library develops every family but the TX893 (a QV layout with the TX893's
  // device type), which only the plain processor converter takes.
  r->client.SetConversionClass(family == "tx893" ? 1 : 2);
  r->client.OpenAll(r->path);
  r->document = std::make_unique<PkvdClientInfoDocument>(r->client);
  const SBILIST list = r->client.GetMergedList();
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    if (r->document->rangeEnd.frame < r->document->rangeBegin.frame)
      r->document->rangeBegin = {b.blockNo, b.recStart};
    r->document->rangeEnd = {b.blockNo, b.recEnd};
  }
  return r;
}

}  // namespace pelmora::testkit
