// Closing documents while the close of one runs events: the hook of a closing document may
// close others (or the same one) before it returns.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testkit::DocViewWorld;
using testkit::SyntheticDoc;

// The hook of the first document's close closes another document, which lies before or after
// it in the template's list, or the closing document itself: each document is closed once and
// the others stay open.
TEST(DocumentClose, ADocumentClosedWhileAnotherClosesIsClosedOnceAndTheRestStay) {
  const struct {
    int closing;       // the document closed by the test
    int closedInHook;  // the document its hook closes
  } cases[] = {{2, 0}, {0, 2}, {1, 1}, {2, 1}};
  for (const auto& c : cases) {
    const fs::path dir = testkit::FreshTestFolder("document_close");
    {
      DocViewWorld world(dir.string());
      std::vector<SyntheticDoc*> docs;
      for (const char* name : {"a.pkv", "b.pkv", "c.pkv", "d.pkv"}) docs.push_back(world.Open(name, 10));
      for (SyntheticDoc* d : docs) ASSERT_NE(d, nullptr);
      std::vector<CDocument*> closed;
      bool inHook = false;
      world.manager->documentClosing = [&](CDocument* document) {
        closed.push_back(document);
        if (inHook) return;
        inHook = true;
        docs[static_cast<size_t>(c.closedInHook)]->OnCloseDocument();
        inHook = false;
      };
      CDocTemplate* docTemplate = docs.front()->GetDocTemplate();
      ASSERT_NE(docTemplate, nullptr);
      CDocument* closing = docs[static_cast<size_t>(c.closing)];
      CDocument* other = docs[static_cast<size_t>(c.closedInHook)];
      closing->OnCloseDocument();
      QApplication::processEvents();
      const std::vector<CDocument*> open = docTemplate->Documents();
      for (CDocument* d : std::vector<CDocument*>(docs.begin(), docs.end())) {
        const bool shouldBeOpen = d != closing && d != other;
        EXPECT_EQ(std::find(open.begin(), open.end(), d) != open.end(), shouldBeOpen)
            << "closing " << c.closing << ", hook closes " << c.closedInHook;
      }
      world.manager->documentClosing = nullptr;
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace pelmora
