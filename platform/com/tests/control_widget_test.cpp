// A control with a face hands its container a widget through IControlWindow.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "platform/com/object.h"
#include "platform/com/qt/control_widget.h"
#include "platform/testing/TestApplication.h"

using namespace platform::com;

namespace {

class FaceControl : public Object<FaceControl, IControlWindow> {
 public:
  HRESULT CreateControlWindow(uintptr_t parent, uintptr_t* window) override {
    if (!window) return E_POINTER;
    if (!label_) label_ = new QLabel("face", reinterpret_cast<QWidget*>(parent));
    *window = reinterpret_cast<uintptr_t>(label_);
    return S_OK;
  }

 private:
  QLabel* label_ = nullptr;
};

class Faceless : public Object<Faceless, IDispatch> {
 public:
  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID>) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, DispatchFlags, DispParams&, Variant*, ExcepInfo*, unsigned*) override {
    return E_NOTIMPL;
  }
};

TEST(ControlWidget, PlacesTheControlsFaceInTheContainer) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::testing::TestApplication();
  QWidget container;
  ComPtr<FaceControl> control = makeObject<FaceControl>();
  QWidget* face = createControlWidget(control->asUnknown(), &container);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->parentWidget(), &container);
  EXPECT_EQ(qobject_cast<QLabel*>(face)->text(), "face");
  EXPECT_EQ(createControlWidget(control->asUnknown(), &container), face);  // made once
  EXPECT_EQ(createControlWidget(makeObject<Faceless>()->asUnknown(), &container), nullptr);
  EXPECT_EQ(createControlWidget(nullptr, &container), nullptr);
}

}  // namespace
