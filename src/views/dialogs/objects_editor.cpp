/*
 * Edits rectangular bodies on a model section. The event filter turns the section's mouse events
 * into model positions. A press either acts at once or, when the section's edit gate refuses it,
 * is kept as a held press that the gate's callback replays later, together with any release that
 * came meanwhile. PressAt chooses among drawing, revaluing, deleting and picking a body to drag,
 * by button, Shift and whether a body lies under the press. Later moves go through DragTo, which
 * moves or reshapes the chosen body and keeps it below the ground using the section's depth shift.
 * CurrentObject and ObjectDragging are the state these steps share, and a release ends the drag.
 */
#include "views/dialogs/objects_editor.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "chart/series/chart_series.h"
#include "engine/forward/ground_shift.h"
#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// Number of corners of a body polygon; moves and reshapes skip shapes with fewer points.
constexpr int kCorners = 4;

// Inclusive range test that takes the ends in either order, so a body whose reshape mirrored its
// corners is still found; e.g. 5 lies between 8 and 2.
bool InBetween(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace

// Value, palette colour and label are set together, so all three follow the same value.
void SetObjectValue(TMapSeries& Objects, int Index, double Value, const TTModelSection2d& Section) {
  TMapShape& shape = Objects.Shape(Index);
  shape.Value = Value;
  shape.Color = static_cast<TColor>(Section.ValueToColor(Value));
  shape.Text = QString::fromStdString(FloatToStrAuto(0, true, Value));
}

// The body starts as four equal points, a zero-size box at the press; the reshape drag that
// follows moves corners 1 to 3 while corner 0 stays.
int AddObject(TMapSeries& Objects, double X, double Z, double Value, const TTModelSection2d& Section) {
  TMapShape shape;
  shape.Points.assign(kCorners, QPointF(X, Z));
  const int index = Objects.AddShape(shape);
  SetObjectValue(Objects, index, Value, Section);
  return index;
}

ObjectsEditor::ObjectsEditor(TTModelSection2d& section, TMapSeries& objects, QObject* parent)
    : QObject(parent), section_(section), objects_(objects) {}

// Qt drops the event filter of a deleted object by itself; the section
// may already be on its way out here.
ObjectsEditor::~ObjectsEditor() = default;

// A repeated call with the same state returns at once, so the filter is neither installed nor
// removed twice. Any drag is dropped on a change, and on deactivation the cursor this editor set
// is cleared.
void ObjectsEditor::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  ObjectDragging = false;
  if (active) {
    section_.installEventFilter(this);
  } else {
    section_.removeEventFilter(this);
    if (pointerSet_) section_.unsetCursor();
    pointerSet_ = false;
  }
}

// Events of other watched objects go to the base filter; for the section, returning true swallows
// the event so the section's own handler never sees it.
bool ObjectsEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &section_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // A double click's second press edits as a press does; the section's
      // double-click menus belong to the areas outside the picture.
      const auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      return ObjectsMouseDown(e->button(), e->modifiers(), p.x(), p.y());
    }
    case QEvent::MouseMove: {
      const auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      return ObjectsMouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
    }
    case QEvent::MouseButtonRelease: {
      const auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      return ObjectsMouseUp(e->button(), e->modifiers(), p.x(), p.y());
    }
    case QEvent::ContextMenu: {
      // The right button moves bodies on the picture; no menu there.
      const auto* e = static_cast<QContextMenuEvent*>(event);
      // The menu is swallowed only on the model picture; elsewhere the section shows its own.
      return OnModelPicture(e->pos().x(), e->pos().y());
    }
    // Every other event type reaches the section untouched.
    default:
      return false;
  }
}

// HitTest leaves its result in the section's FHitArea, so this also updates the section's hit
// state.
bool ObjectsEditor::OnModelPicture(int X, int Y) {
  section_.HitTest(X, Y);
  return section_.FHitArea == HitArea::ModelPicture;
}

// Any earlier held press is dropped first, so only the latest one is replayed. Without a gate the
// press always passes. The press goes into a shared HeldPress in model coordinates; the callback
// and heldPress_ point at the same object, so a release recorded through heldPress_ is seen by the
// replay.
bool ObjectsEditor::PassPressThroughGate(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, double X,
                                        double Z) {
  heldPress_.reset();
  if (!section_.EditGate) return true;
  auto press = std::make_shared<HeldPress>();
  press->Button = Button;
  press->Shift = Shift;
  press->X = X;
  press->Z = Z;
  // Made with the value and body of its press, wherever the view went.
  const bool now = section_.EditGate(HeldEdit{section_.WithStateOfNow([this, press] {
    // heldPress_ is cleared only if it still is this press, so an older callback does not forget a
    // newer held press.
    if (heldPress_ == press) heldPress_.reset();
    PressAt(press->Button, press->Shift, press->X, press->Z);
    // A release that came before the replay becomes one drag step from the press to the release
    // point, and then the drag is ended.
    if (press->Released && press->ReleasedOnPicture) {
      DragTo(press->Button, press->Shift, press->ReleaseX, press->ReleaseZ);
    }
    if (press->Released) ObjectDragging = false;
  })});
  // While the press is held, moves do not drag and the release is recorded into it.
  if (!now) heldPress_ = press;
  return now;
}

bool ObjectsEditor::ObjectsMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  if (!OnModelPicture(X, Y)) return false;
  // Every press on the picture draws, reshapes, moves or deletes a body.
  const double x = objects_.XScreenToValue(X);
  const double z = objects_.YScreenToValue(Y);
  // True is returned even when the press is held, so the section never sees a press on the
  // picture.
  if (PassPressThroughGate(Button, Shift, x, z)) PressAt(Button, Shift, x, z);
  return true;
}

void ObjectsEditor::PressAt(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, double X, double Z) {
  const bool shift = Shift.testFlag(Qt::ShiftModifier);
  // Drag state is reset before choosing, so a press that finds nothing to do leaves no body
  // selected and nothing dragging.
  ObjectDragging = false;
  CurrentObject = -1;
  DownX = X;
  DownZ = Z;
  CurrentObject = ObjectAt(DownX, DownZ);
  if (CurrentObject >= 0) {
    // Right button on a body: with Shift it is deleted, otherwise it is picked for moving.
    if (Button == Qt::RightButton) {
      if (shift) {
        objects_.DeleteShape(CurrentObject);
        CurrentObject = -1;
        Repaint();
      } else {
        ObjectDragging = true;
      }
    } else if (Button == Qt::LeftButton) {
      if (shift) {
        SetObjectValue(objects_, CurrentObject, section_.FCursorValue, section_);
        Repaint();
      }
      ObjectDragging = true;
    }
  } else if (Button == Qt::LeftButton) {
    CurrentObject = AddObject(objects_, DownX, DownZ, section_.FCursorValue, section_);
    ObjectDragging = true;
    Repaint();
  }
}

bool ObjectsEditor::ObjectsMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y) {
  // Off the picture the editor's cursor is removed and the section gets the move.
  if (!OnModelPicture(X, Y)) {
    if (pointerSet_) section_.unsetCursor();
    pointerSet_ = false;
    return false;
  }
  PointerX = objects_.XScreenToValue(X);
  PointerZ = objects_.YScreenToValue(Y);
  // The keys still edit the cell under the pointer.
  section_.FollowPointer(X, Y);
  // No drag while a press is held, because the body it would pick has not been chosen yet.
  if (!heldPress_) DragTo(Buttons, Shift, PointerX, PointerZ);
  ShowPointerOver(PointerX, PointerZ);
  return true;
}

void ObjectsEditor::DragTo(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, double X, double Z) {
  // CurrentObject is public and the series can change between events, so it is range-checked
  // before indexing.
  if (!ObjectDragging || CurrentObject < 0 || CurrentObject >= objects_.ShapeCount()) return;
  // Both are tried in turn: with both buttons held a move is followed by
  // a reshape.
  if (Buttons.testFlag(Qt::RightButton) && !Shift.testFlag(Qt::ShiftModifier)) MoveCurrentTo(X, Z);
  if (Buttons.testFlag(Qt::LeftButton)) ReshapeCurrentTo(X, Z);
}

bool ObjectsEditor::ObjectsMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
  // Only the first release after a held press is recorded, in model units, so a zoom before the
  // replay does not change where the drag ends.
  if (heldPress_ && !heldPress_->Released) {
    heldPress_->Released = true;
    heldPress_->ReleasedOnPicture = OnModelPicture(X, Y);
    heldPress_->ReleaseX = objects_.XScreenToValue(X);
    heldPress_->ReleaseZ = objects_.YScreenToValue(Y);
  }
  // Ends any current drag; a held press ends its own drag on replay through Released.
  ObjectDragging = false;
  return OnModelPicture(X, Y);
}

double ObjectsEditor::ObjectDepthShift(double X1, double X2, double Top) const {
  return GroundDepthShift(section_.FHasRelief, section_.FXNodes, section_.FReliefShift, X1, X2, Top);
}

// Linear search where the first match wins, so among overlapping bodies the lowest index is found.
// Shapes with fewer than three points are skipped because corner 2 would be missing.
int ObjectsEditor::ObjectAt(double X, double Z) const {
  for (int i = 0; i < objects_.ShapeCount(); ++i) {
    const TMapShape& shape = objects_.Shape(i);
    if (shape.Points.size() < 3) continue;
    const QPointF& a = shape.Points[0];
    const QPointF& c = shape.Points[2];
    if (InBetween(X, a.x(), c.x()) && InBetween(Z, a.y(), c.y())) return i;
  }
  return -1;
}

// Centred on the pointer with its size kept, then pushed below the ground.
void ObjectsEditor::MoveCurrentTo(double X, double Z) {
  std::vector<QPointF>& p = objects_.Shape(CurrentObject).Points;
  if (p.size() < kCorners) return;
  // Width and height come from the diagonal corners. E.g. corners (10, 5) and (30, 15) moved to
  // X=50, Z=40 give left 40, right 60 and top 35, and then s pushes the body below the ground.
  const double w = std::fabs(p[0].x() - p[2].x());
  const double h = std::fabs(p[0].y() - p[2].y());
  const double left = X - w / 2.0;
  const double right = X + w / 2.0;
  const double top = Z - h / 2.0;
  const double s = ObjectDepthShift(left, right, top);
  p[0] = QPointF(left, top + s);
  p[1] = QPointF(right, top + s);
  p[2] = QPointF(right, top + h + s);
  p[3] = QPointF(left, top + h + s);
  Repaint();
}

// The corner opposite the first follows the pointer; the lower edge stays
// below the ground.
void ObjectsEditor::ReshapeCurrentTo(double X, double Z) {
  std::vector<QPointF>& p = objects_.Shape(CurrentObject).Points;
  if (p.size() < kCorners) return;
  // The shift is taken for the span from corner 0 to the pointer with Z as the top, but it is
  // added only to the lower edge; corner 0 and corner 1 keep their depth.
  const double s = ObjectDepthShift(p[0].x(), X, Z);
  p[1].setX(X);
  p[2].setX(X);
  p[2].setY(Z + s);
  p[3].setY(Z + s);
  Repaint();
}

// A cross where a body would be drawn, the four-way arrows over a body.
void ObjectsEditor::ShowPointerOver(double X, double Z) {
  // The arrows stay during a drag even when a reshape leaves the pointer outside the body's box.
  const bool overObject = ObjectDragging || ObjectAt(X, Z) >= 0;
  section_.setCursor(overObject ? Qt::SizeAllCursor : Qt::CrossCursor);
  pointerSet_ = true;
}

// update() schedules a repaint instead of painting now, so several changes in one event draw once.
void ObjectsEditor::Repaint() { section_.update(); }

}  // namespace halvex
