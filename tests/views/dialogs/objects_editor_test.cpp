#include "views/dialogs/objects_editor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// A section of 10 columns of 10 m over 0..100 and 5 rows over depths
// 0..50, 600 x 400 pixels, with the bodies series and an active editor.
class ObjectsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { Install(arofcomplexM{}); }

  void Install(const arofcomplexM& relief) {
    section_ = std::make_unique<TTModelSection2d>();
    section_->resize(600, 400);
    arofdoubleM x, z;
    for (int i = 0; i <= 10; ++i) x.push_back(10.0 * i);
    for (int j = 0; j <= 5; ++j) z.push_back(10.0 * j);
    section_->InitModel(x, z, 0.0, relief);
    section_->SetScale(1, 0.0, 1.0, 0.0);
    section_->FCursorValue = 0.5;
    section_->RenderImage(section_->size());
    objects_ = section_->Add<TMapSeries>();
    editor_ = std::make_unique<ObjectsEditor>(*section_, *objects_);
    editor_->SetActive(true);
  }

  // Pixels of a model position, and the model position the editor reads
  // back from them.
  int Px(double x) const { return objects_->CalcXPos(x); }
  int Py(double z) const { return objects_->CalcYPos(z); }
  double X(double x) const { return objects_->XScreenToValue(Px(x)); }
  double Z(double z) const { return objects_->YScreenToValue(Py(z)); }

  void Press(Qt::MouseButton b, double x, double z, Qt::KeyboardModifiers m = Qt::NoModifier) {
    editor_->ObjectsMouseDown(b, m, Px(x), Py(z));
  }
  void MoveTo(Qt::MouseButtons b, double x, double z, Qt::KeyboardModifiers m = Qt::NoModifier) {
    editor_->ObjectsMouseMove(b, m, Px(x), Py(z));
  }
  void Release(Qt::MouseButton b, double x, double z) { editor_->ObjectsMouseUp(b, Qt::NoModifier, Px(x), Py(z)); }
  void Drag(Qt::MouseButton b, double x0, double z0, double x1, double z1) {
    Press(b, x0, z0);
    MoveTo(b, x1, z1);
    Release(b, x1, z1);
  }

  // Corners 0..3 of body i as (x, depth) pairs.
  std::vector<QPointF> Corners(int i) const { return objects_->Shape(i).Points; }
  static std::vector<QPointF> Rect(double left, double top, double right, double bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  }
  static void ExpectCorners(const std::vector<QPointF>& got, const std::vector<QPointF>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].x(), expected[k].x(), 1e-9) << "corner " << k;
      EXPECT_NEAR(got[k].y(), expected[k].y(), 1e-9) << "corner " << k;
    }
  }

  std::unique_ptr<TTModelSection2d> section_;
  TMapSeries* objects_ = nullptr;
  std::unique_ptr<ObjectsEditor> editor_;
};

TEST_F(ObjectsEditorTest, LeftDragOnAnEmptyPlaceDrawsABodyWithTheCursorValue) {
  Drag(Qt::LeftButton, 30, 10, 50, 15);
  ASSERT_EQ(objects_->ShapeCount(), 1);
  ExpectCorners(Corners(0), Rect(X(30), Z(10), X(50), Z(15)));
  const TMapShape& body = objects_->Shape(0);
  EXPECT_EQ(body.Value, 0.5);
  EXPECT_EQ(body.Color, static_cast<TColor>(section_->ValueToColor(0.5)));
  EXPECT_EQ(body.Text, QStringLiteral("0.5"));
  EXPECT_FALSE(editor_->ObjectDragging);

  // A click without a move leaves a body of no size.
  Press(Qt::LeftButton, 80, 40);
  Release(Qt::LeftButton, 80, 40);
  ASSERT_EQ(objects_->ShapeCount(), 2);
  ExpectCorners(Corners(1), std::vector<QPointF>(4, QPointF(X(80), Z(40))));
}

TEST_F(ObjectsEditorTest, RightDragMovesTheBodyCentredOnThePointerAndBelowTheGround) {
  Drag(Qt::LeftButton, 30, 10, 50, 20);
  const double w = X(50) - X(30), h = Z(20) - Z(10);
  // Centred on the pointer.
  Drag(Qt::RightButton, 40, 15, 70, 35);
  ExpectCorners(Corners(0), Rect(X(70) - w / 2, Z(35) - h / 2, X(70) + w / 2, Z(35) + h / 2));
  // Without relief nothing rises above depth 0.
  Press(Qt::RightButton, 70, 35);
  MoveTo(Qt::RightButton, 70, 2);
  ExpectCorners(Corners(0), Rect(X(70) - w / 2, 0, X(70) + w / 2, h));
  // With Shift held the right button does not move it.
  MoveTo(Qt::RightButton, 20, 30, Qt::ShiftModifier);
  EXPECT_NEAR(Corners(0)[0].x(), X(70) - w / 2, 1e-9);
}

TEST_F(ObjectsEditorTest, ReliefHoldsTheBodyAtTheHighestGroundAcrossIt) {
  // The ground is 8 below the highest point at x = 40 and at x = 60.
  Install(arofcomplexM{{0, 10}, {40, 2}, {60, 2}, {100, 10}});
  ASSERT_TRUE(section_->FHasRelief);
  editor_->CurrentObject = objects_->AddShape(TMapShape{Rect(40, 20, 60, 30), clDefault, {}, 0.1});
  editor_->ObjectDragging = true;
  MoveTo(Qt::RightButton, 50, 1);
  const std::vector<QPointF> c = Corners(0);
  const double left = X(50) - 10, right = X(50) + 10;
  double ground = 0.0;
  for (int i = 0; i < section_->FXNodes.Length(); ++i) {
    if (section_->FXNodes[i] >= left && section_->FXNodes[i] <= right) {
      ground = std::max(ground, section_->FReliefShift[i]);
    }
  }
  ASSERT_GT(ground, 7.0);
  EXPECT_NEAR(c[0].y(), ground, 1e-9);
  EXPECT_NEAR(c[2].y() - c[0].y(), 10.0, 1e-9);
  EXPECT_NEAR(editor_->ObjectDepthShift(left, right, Z(1) - 5), ground - (Z(1) - 5), 1e-9);
}

TEST_F(ObjectsEditorTest, ShiftClicksValueOrDeleteTheBodyUnderThePointer) {
  objects_->AddShape(TMapShape{Rect(10, 10, 50, 40), clDefault, {}, 0.1});
  objects_->AddShape(TMapShape{Rect(30, 20, 70, 45), clDefault, {}, 0.2});
  section_->FCursorValue = 0.75;
  // Shift+left on the overlap reaches the first body: value, colour and
  // label; a drag that follows reshapes it.
  Press(Qt::LeftButton, 40, 30, Qt::ShiftModifier);
  EXPECT_EQ(editor_->CurrentObject, 0);
  EXPECT_EQ(objects_->Shape(0).Value, 0.75);
  EXPECT_EQ(objects_->Shape(0).Color, static_cast<TColor>(section_->ValueToColor(0.75)));
  EXPECT_EQ(objects_->Shape(0).Text, QString::fromStdString(FloatToStrAuto(0, true, 0.75)));
  MoveTo(Qt::LeftButton, 60, 48);
  Release(Qt::LeftButton, 60, 48);
  ExpectCorners(Corners(0), {{10, 10}, {X(60), 10}, {X(60), Z(48)}, {10, Z(48)}});
  EXPECT_EQ(objects_->Shape(1).Value, 0.2);

  // Shift+right on an empty place does nothing; on a body deletes it.
  Press(Qt::RightButton, 95, 5, Qt::ShiftModifier);
  EXPECT_EQ(objects_->ShapeCount(), 2);
  Press(Qt::RightButton, 65, 25, Qt::ShiftModifier);
  ASSERT_EQ(objects_->ShapeCount(), 1);
  EXPECT_EQ(objects_->Shape(0).Value, 0.75);
  EXPECT_FALSE(editor_->ObjectDragging);
}

// While the section's edit gate holds edits back (an inversion runs), a
// drag draws nothing; made again later, it draws the body it would have.
TEST_F(ObjectsEditorTest, ADragTheEditGateHoldsBackIsMadeAgainWhole) {
  std::vector<std::function<void()>> held;
  section_->EditGate = [&held](HeldEdit later) {
    if (later.Make) held.push_back(std::move(later.Make));
    return false;
  };
  Drag(Qt::LeftButton, 30, 10, 50, 15);
  EXPECT_EQ(objects_->ShapeCount(), 0);
  ASSERT_EQ(held.size(), 1u);
  section_->EditGate = nullptr;
  held.front()();
  ASSERT_EQ(objects_->ShapeCount(), 1);
  ExpectCorners(Corners(0), Rect(X(30), Z(10), X(50), Z(15)));
  EXPECT_FALSE(editor_->ObjectDragging);
}

// Held back, a drag is kept at its places of the model and with the value
// of its press: a zoom and another cursor value meanwhile change neither.
TEST_F(ObjectsEditorTest, AHeldBackDragIsMadeWhereItWasAimedWithItsValue) {
  std::vector<std::function<void()>> held;
  section_->EditGate = [&held](HeldEdit later) {
    if (later.Make) held.push_back(std::move(later.Make));
    return false;
  };
  const std::vector<QPointF> aimed = Rect(X(30), Z(10), X(50), Z(15));
  Drag(Qt::LeftButton, 30, 10, 50, 15);
  ASSERT_EQ(held.size(), 1u);
  section_->FCursorValue = 0.9;
  section_->BottomAxis().SetMinMax(40.0, 100.0);
  section_->LeftAxis().SetMinMax(20.0, 50.0);
  section_->RenderImage(section_->size());
  section_->EditGate = nullptr;
  held.front()();
  ASSERT_EQ(objects_->ShapeCount(), 1);
  ExpectCorners(Corners(0), aimed);
  EXPECT_EQ(objects_->Shape(0).Value, 0.5);
  EXPECT_EQ(section_->FCursorValue, 0.9);
}

void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

TEST_F(ObjectsEditorTest, OnlyMouseEventsOnTheModelPictureReachTheEditor) {
  // Real events through the filter: a drag on the picture draws a body and
  // the section does not see it; a press on the depth axis goes on to it.
  const QPoint a(Px(20), Py(10)), b(Px(40), Py(30));
  Send(*section_, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  Send(*section_, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
  Send(*section_, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(objects_->ShapeCount(), 1);
  ExpectCorners(Corners(0), Rect(X(20), Z(10), X(40), Z(30)));
  EXPECT_FALSE(section_->FMouseDown);

  const QPoint onDepthAxis(section_->ChartRect().left() - 5, Py(20));
  EXPECT_FALSE(editor_->ObjectsMouseDown(Qt::LeftButton, Qt::NoModifier, onDepthAxis.x(), onDepthAxis.y()));
  EXPECT_EQ(section_->FHitArea, HitArea::DepthAxis);
  QContextMenuEvent menuOnPicture(QContextMenuEvent::Mouse, a, section_->mapToGlobal(a));
  EXPECT_TRUE(editor_->eventFilter(section_.get(), &menuOnPicture));

  // Routed back to the section's tools, the editor sees nothing.
  editor_->SetActive(false);
  Send(*section_, QEvent::MouseButtonPress, QPoint(Px(80), Py(40)), Qt::LeftButton, Qt::LeftButton);
  Send(*section_, QEvent::MouseButtonRelease, QPoint(Px(80), Py(40)), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(objects_->ShapeCount(), 1);
}

// The bodies take the mouse over the picture, but the keys still edit the
// cell under the pointer: the section follows the pointer there too, also
// when it last saw it over another cell before the bodies took the mouse
// and a redraw (every iteration of a run) then put its cursor on the first
// cell.
TEST_F(ObjectsEditorTest, KeysActOnTheCellUnderThePointerOverTheBodies) {
  constexpr std::uint16_t kInsert = 45;
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void()> after;
  };
  const Case cases[] = {
      {"pointer seen by the bodies only", [] {}, [] {}},
      {"pointer seen over another cell first, then a redraw",
       [this] {
         editor_->SetActive(false);
         Send(*section_, QEvent::MouseMove, QPoint(Px(25), Py(15)), Qt::NoButton, Qt::NoButton);
         editor_->SetActive(true);
       },
       [this] { section_->RedrawModel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    section_->show();
    c.before();
    Send(*section_, QEvent::MouseMove, QPoint(Px(75), Py(35)), Qt::NoButton, Qt::NoButton);
    c.after();
    std::uint16_t key = kInsert;
    section_->KeyDown(section_.get(), key, {});
    for (int ix = 0; ix <= section_->FColHigh; ++ix) {
      for (int iz = 0; iz <= section_->FRowHigh; ++iz) {
        EXPECT_EQ(section_->FLayers[0][ix][iz], ix == 7 && iz == 3 ? 0.5 : 0.0) << ix << ", " << iz;
      }
    }
    EXPECT_NE(section_->FStatusPos.find("cellX:8 cellZ:4"), std::string::npos) << section_->FStatusPos;
  }
}

}  // namespace
}  // namespace halvex
