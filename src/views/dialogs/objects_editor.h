#pragma once
// The editor of the bodies of the "Objects" inversion style on the model
// section: a left drag on an empty place draws a new body, a left drag on a
// body reshapes it (its first corner stays, the opposite one follows the
// pointer), a right drag moves it with its size kept, Shift+left gives it
// the section's cursor value and Shift+right deletes it. Bodies are kept
// below the ground throughout. They are the four-point polygons of a map
// series on the section (corners top-left, top-right, bottom-right,
// bottom-left as drawn; a reshape may mirror them), each with its value,
// the section's colour for that value and the value as its label.
//
// While active, the editor watches the section's mouse through an event
// filter and takes every event whose pointer lies on the model picture, so
// the section's own cell tools never see it; elsewhere (axes, colour bar)
// the events go on to the section as in the other styles. The editor pushes
// no undo snapshot and tells the section of nothing.

#include <QObject>

#include <memory>

#include "chart/series/map_series.h"

namespace halvex {

class TTModelSection2d;

class ObjectsEditor : public QObject {
  Q_OBJECT

 public:
  // Section and Objects (a series on it) must outlive the editor.
  ObjectsEditor(TTModelSection2d& section, TMapSeries& objects, QObject* parent = nullptr);
  ~ObjectsEditor() override;

  // Routes the section's mouse to the editor, or back to the section alone.
  void SetActive(bool active);
  bool IsActive() const { return active_; }

  // The handlers, with the pointer (X, Y) in the section's pixels. Each
  // returns true when the pointer lay on the model picture and the editor
  // took the event, false when the section's own handler should have it
  // (the release clears ObjectDragging either way).
  bool ObjectsMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  bool ObjectsMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
  bool ObjectsMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

  // How far a body spanning X1..X2 with its upper edge at depth Top must
  // move down to lie below the section's ground; 0 when it does.
  double ObjectDepthShift(double X1, double X2, double Top) const;

  // The index of the body under edit, -1 none; the shell sets it when it
  // redraws the bodies of a running inversion.
  int CurrentObject = -1;
  // A press chose a body to move or reshape.
  bool ObjectDragging = false;
  // Model position (distance, depth) of the last press and of the pointer.
  double DownX = 0.0;
  double DownZ = 0.0;
  double PointerX = 0.0;
  double PointerZ = 0.0;

  // Takes the section's mouse events (and its context menu) on the model
  // picture while active.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A press that the section's edit gate held back (an inversion runs),
  // made again when the owner runs it: with the release that came
  // meanwhile, as a drag from the press to the release.
  // At places of the model, so a zoom or pan meanwhile does not move it.
  struct HeldPress {
    Qt::MouseButton Button = Qt::LeftButton;
    Qt::KeyboardModifiers Shift;
    double X = 0.0;
    double Z = 0.0;
    bool Released = false;
    bool ReleasedOnPicture = false;
    double ReleaseX = 0.0;
    double ReleaseZ = 0.0;
  };
  std::shared_ptr<HeldPress> heldPress_;
  // True when the press at (X, Z) of the model may edit now; else it is
  // held for later.
  bool PassPressThroughGate(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, double X, double Z);
  // A press on the picture at (X, Z) of the model, once let through.
  void PressAt(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, double X, double Z);
  // A drag's step to (X, Z) with Buttons held.
  void DragTo(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, double X, double Z);
  bool OnModelPicture(int X, int Y);
  // The first body whose box (corners 0 and 2) holds the point, -1 none.
  int ObjectAt(double X, double Z) const;
  void MoveCurrentTo(double X, double Z);
  void ReshapeCurrentTo(double X, double Z);
  void ShowPointerOver(double X, double Z);
  void Repaint();

  TTModelSection2d& section_;
  TMapSeries& objects_;
  bool active_ = false;
  bool pointerSet_ = false;
};

// Sets the value of a body of Objects with the colour Section gives it and
// its label (the value with no fixed decimals).
void SetObjectValue(TMapSeries& Objects, int Index, double Value, const TTModelSection2d& Section);
// A new body of four points all at (X, Z) with Value; returns its index.
int AddObject(TMapSeries& Objects, double X, double Z, double Value, const TTModelSection2d& Section);

}  // namespace halvex
