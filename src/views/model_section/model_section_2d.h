#pragma once
// The model section widget: a chart on which the cell model of the profile
// is drawn as a bitmap stretched over the model's extent by a picture tool,
// with the colour bar right of the plot. The data and every pixel-free
// algorithm live in ModelSectionData; this class adds the picture, the
// conversions through the picture tool and the axes, the cursor cell, the
// status texts, the keyboard and the colour bar.

#include <QImage>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "chart/chart.h"
#include "chart/look/chart_font.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "views/controls/input_query.h"
#include "views/rendering/model_bitmap_painter.h"
#include "views/section_data/model_section_data.h"
#include "views/rendering/smooth_renderer.h"

class QAction;
class QDialog;
class QKeyEvent;
class QMenu;
class QMouseEvent;

namespace halvex {

// An edit the section's gate may hold back: Make carries it out (empty: the
// gate is only asked whether edits may run now); Asks when it opens a
// dialog whose answer it needs before it changes anything.
struct HeldEdit {
  std::function<void()> Make;
  bool Asks = false;
};

class TTModelSection2d : public TChart, public ModelSectionData {
  Q_OBJECT

 public:
  explicit TTModelSection2d(QWidget* parent = nullptr);
  ~TTModelSection2d() override;

  // ---- Conversions. Pixel columns and rows of the model bitmap; distance
  // and displayed depth at a chart pixel.
  int XToPixel(double X) const override;
  int ZToPixel(double Z) const override;
  double PixelToX(int P) const;
  double PixelToZ(int P) const;
  // FHitArea for the chart pixel (X, Y).
  void HitTest(int X, int Y);
  using ModelSectionData::HitTest;

  // ---- Drawing of the model bitmap
  void RedrawModel() override;
  // Repaints the chart, whitens the bitmap and redraws every cell.
  void ClearAndRedraw() override;
  void DrawCell(int X1, int ZTL, int X2, int ZBL, int ZTR, int ZBR, int IX, int IZ, bool Single);
  void RedrawCell(int IX, int IZ);
  void RedrawCellChecked(int IX, int IZ);
  void RedrawCellAt(int IX, int IZ) { RedrawCellChecked(IX, IZ); }
  void RedrawAroundXNode(int I) override;
  void RedrawAroundZNode(int I) override;
  void DrawCursorCell(int IX, int IZ);
  void DrawCellFrameOverlay(double XLeft, double XRight, double ZTopLeft, double ZTopRight,
                            double ZBottomLeft, double ZBottomRight);
  // The model bitmap as drawn so far.
  const QImage& ModelBitmap() const { return FModelImageTool->Picture.Bitmap(); }
  // The model bitmap without the cursor cell's frame: what saved and
  // printed pictures show.
  QImage ModelBitmapWithoutCursor();
  // The whole model as one picture without the cursor cell's frame, at the
  // scale of the view, or smaller where a side would exceed MaxSide pixels
  // (a zoomed view shows only a part of a far larger picture); null
  // before the view was drawn.
  QImage WholeModelPicture(int MaxSide);
  // The part of the model the plot shows, drawn at the size the picture
  // tool's rectangle has in the drawing under way (a print-preview page, a
  // printer), without the cursor cell's frame; null when there is nothing
  // to draw or the page would need a bitmap of more than a few hundred
  // megabytes (then the screen's picture is stretched).
  QImage PagePicture();

  // ---- Pointer, status texts and keys
  void UpdateCursorShape();
  void BuildStatusText();
  // BuildStatusText, then the owner is told.
  void RefreshReadout();
  // Key is a desktop key code (37..40 arrows, 45 Insert, 46 Delete, 65..90
  // letters); the main window forwards its key presses here.
  void KeyDown(QObject* Sender, std::uint16_t& Key, Qt::KeyboardModifiers Shift);

  // ---- Cell edits the keyboard shares with the mouse tools
  bool EditCell(int IX, int IZ, int Mode, int Percent);
  void ApplyToSelection(int Mode, int Percent, double Skip);
  void ClearSelection();
  // The magic wand: the cells connected to (IX, IZ) through shared edges
  // whose value lies within Tolerance percent of its value; mode 0 replaces
  // the selection, mode 6 adds to it.
  void SelectRegion(int IX, int IZ, double Tolerance, int Mode);
  // The selection routine of the tools, seeded at cell (IX, IZ): modes 0
  // and 6 the magic wand as above, 3 the free-form Outline, 4 the rectangle
  // spanned by the cells A and B, 5 the ellipse inscribed in it. Every mode
  // but 6 replaces the selection.
  void SelectRegion(int IX, int IZ, CellIndex A, CellIndex B, const DynArray<CellIndex>& Outline,
                    double Tolerance, int Mode);
  void ClearSelectionNoRedraw();
  void ClearPolygon();
  // Appends P to the free-form outline unless it repeats the last point.
  bool AddPolygonPoint(CellIndex P);

  // ---- Moving a selection through an overlay layer. Cut 1 leaves the
  // half-space value behind, 0 copies; a pending overlay is merged first.
  void StartMoveSelection(int Cut, bool AddOverlay);
  void MoveSelection(CellIndex& Start, CellIndex& Current);
  // Folds the current overlay into the model and drops every overlay.
  void MergeLayers();

  // ---- Mouse: the widget's mouse events call these three; an owner that
  // takes the events over may call them itself. X, Y are widget pixels.
  void SectionMouseDown(QObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  void SectionMouseMove(QObject* Sender, ShiftState Shift, int X, int Y);
  void SectionMouseUp(QObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  // A move an owner took over for the picture (the bodies of the "Objects"
  // style): the cursor cell and the read-out still follow the pointer, so
  // the keys act on the cell under it, but no tool acts.
  void FollowPointer(int X, int Y);
  // The set of modifier keys (Shift, Alt, Ctrl only) and buttons.
  static ShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
  // Chooses a tool for the presses to come (menus); ends a drag.
  void SetTool(std::uint8_t Tool);
  // The model menu for a right press on the model picture, at a global
  // screen position; unassigned, the press does nothing more.
  std::function<void(const QPoint& GlobalPos)> OnModelMenuPopup;

  // ---- Colour bar, drawn on the chart after every chart drawing
  void DrawColorBar(int X, int Y, QPainter& Canvas, int Height, int Width);
  void DrawColorBarAxis(QPainter& Canvas, int X, int Top, int Height, double Max, double Min,
                        int Mode, double C);
  // Shows the marker at the cursor value and tells OnAfterChangeCB.
  void DrawColorBarMarker(double Value);
  // Hides the marker and its value text until the next DrawColorBarMarker.
  void EraseColorBarMarker();
  void ColorBarPickValue(int Y);
  // Pixels between the plot's right edge and the widget's as laid out for
  // the widget: the right margin, or more where the colour bar's labels
  // need it. A chart aligned with the section keeps the same.
  int RoomRightOfPlot();

  // Called after the section widened (or narrowed back) its left margin to
  // fit its depth labels, so the owner can align what lies above it.
  std::function<void()> OnMarginsFitted;

  // ---- Handlers of the chart's events
  void SectionResize();
  void ImageToolChanged();
  void SectionAfterDraw(QPainter& Canvas);

  // ---- Settings line in the user's settings: value "params" of the
  // store; the key-named overloads use the user store named Key.
  void SaveSettings(QSettings& Store) const;
  bool LoadSettings(QSettings& Store);
  void SaveSettings(const QString& Key) const;
  bool LoadSettings(const QString& Key);

  // The input boxes of the section's menus; tests answer in its place.
  InputQuery InputBox = AskWithInputBox;
  // Shows the set-up dialogs modally; tests drive the dialog in its place.
  std::function<void(QDialog&)> ModalRunner;
  // The one gate every edit of the mesh or the model passes: the menus,
  // keys and mouse tools ask it before they change anything. True when the
  // edit may run now; otherwise the owner has taken Later to carry out
  // when edits may run again (an empty Make only asks) and nothing
  // changes now. A held-back edit is made with the cursor value, the
  // selection and the tool it was made with, and a press at the place in
  // the model it was aimed at, whatever the user changed of them or of
  // the view meanwhile. Unset, every edit runs at once.
  std::function<bool(HeldEdit Later)> EditGate;
  // Edit as it is to be made later: with the cursor value, selection and
  // tool of now; what the user sets of them meanwhile is theirs again
  // after it.
  std::function<void()> WithStateOfNow(std::function<void()> Edit);

  // ---- Smooth picture (model_section_smooth.cpp): the shell sets
  // FSmoothRendering and calls EnableSmoothRendering.
  void EnableSmoothRendering();
  void BuildPaletteTexture();
  void RenderSmooth();
  // The cell routines leave the smooth picture alone; a finished edit
  // renders it afresh so the change shows.
  void ShowEditsInSmoothPicture();
  // A new off-screen picture of the current picture size, then a render.
  void RebuildSmooth();
  SmoothRenderer FSmoothRenderer;

  // ---- Double-click menus and their input boxes (model_section_menus.cpp,
  // model_section_input_boxes.cpp)
  void SectionDblClick();
  // The menu a double click opens over FHitArea, its ticks set; null where
  // none opens. SectionDblClick pops it up at the pointer.
  QMenu* DoubleClickMenu();
  void ViewMenuClick(QAction* Sender);
  void DepthAxisMenuClick(QAction* Sender);
  void DistanceAxisMenuClick(QAction* Sender);
  void ColorBarMenuClick(QAction* Sender);
  void AskMaxDepth();
  void AskScaleMin();
  void AskScaleMax();
  void AskScaleFactor();
  void AutomaticScale();
  void ToggleLogScale();
  void AskHalfSpaceValue();
  void AskCursorValue();
  QMenu* FViewMenu = nullptr;
  QMenu* FDepthMenu = nullptr;
  QMenu* FDistanceMenu = nullptr;
  QMenu* FColorBarMenu = nullptr;
  // The model menu of a right press on the picture, with its sub-menus.
  QMenu* FModelMenu = nullptr;
  QMenu* FSelectionMenu = nullptr;
  QMenu* FMeshOptionsMenu = nullptr;
  // Ticks the model menu's items by the current tool.
  void SetModelMenuTicks();
  // "Clear model": layer 0 back to the half-space, flags and limits cleared.
  void ClearModel();
  // "Display cell setup" for cell (IX, IZ); nothing for a cell off the mesh.
  void ShowCellSetup(int IX, int IZ);
  void ModelMenuClick(QAction* Sender);
  void SelectionMenuClick(QAction* Sender);
  void MeshOptionsMenuClick(QAction* Sender);

  // ---- Widget fields
  QImage FHatchBitmap;
  QImage FSelectMask;
  TChartImageTool* FBackImageTool = nullptr;
  TPointSeries* FBackImageSeries = nullptr;
  TChartImageTool* FModelImageTool = nullptr;
  TPointSeries* FModelImageSeries = nullptr;
  QImage FFrameBitmap;
  TChartFont FColorBarFont{QStringLiteral("Small fonts"), 7};
  TPointSeries* FProfileSeries = nullptr;

 protected:
  void ModelInstalled() override;
  void ModelExtentChanged() override;
  void SetPointerShape(PointerShape shape) override;
  ChartMargins GetChartMargins() const override;
  void SetChartMargins(const ChartMargins& m) override;
  // The colour bar's caption above, labels right of and value below the
  // bar need room that grows with their font.
  QMargins RoomAroundPlot(const QRect& plot, QPaintDevice* device) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void CreateMenus();
  void RebuildSmoothContext();
  // Asks until the answer is acceptable or is the default text (also what
  // Cancel gives); the number when it differs from the default.
  std::optional<double> AskScaleBox(const QString& caption, const QString& prompt,
                                    const QString& defaultText,
                                    const std::function<bool(double)>& acceptable);
  void SetUpLook();
  void SetUpProfileSeries();
  void SetUpImageTools();
  // Lays the chart out and places the model picture as a drawing would, so
  // pixel conversions follow a model or mesh change at once.
  void SettleLayout();
  // Widens the left margin so the widest depth label fits beside the plot;
  // never below the margin the user chose, to which it returns when the
  // labels narrow again.
  void FitDepthLabelMargin();
  // How distances and depths reach the model bitmap.
  SectionPixelMapping PixelMapping() const;
  // How distances and depths reach the smooth picture: pixels of the whole
  // picture, of which the bitmap or page holds the part in view.
  SmoothPixelMapping SmoothMapping() const;
  ModelBitmapPainter BitmapPainter();
  // The bitmap sized to the picture's part in view; true when it changed.
  bool SizeBitmapToPicture();
  // Which part of the whole model picture, at which size, is in view.
  struct DrawnPart {
    QRect Part;
    QSize Whole;
    friend bool operator==(const DrawnPart&, const DrawnPart&) = default;
  };
  DrawnPart PartInView() const;
  void PictureChanged();
  bool CellInMesh(int IX, int IZ) const;
  void MoveCursorTo(int IX, int IZ);
  void InsertCursorValue(int IX, int IZ);
  // Insert, Delete and F on cell (IX, IZ).
  void KeyEditCell(std::uint16_t Key, int IX, int IZ);
  // True when the keys have a cell to act on, which is then the cursor
  // cell (see the .cpp).
  bool KeyCell();
  // A place of the model: distance and displayed depth, in metres.
  struct ModelPlace {
    double X = 0.0;
    double Z = 0.0;
  };
  // The place a key or menu edit of cell (IX, IZ) is aimed at: the
  // pointer's, when the pointer is over that cell, else the cell's middle.
  ModelPlace AimAt(int IX, int IZ) const;
  // An edit of one cell: made on Cell now, or held at Aim and made, when
  // edits may run again, on the cell that holds Aim then (on none when no
  // cell does).
  void GatedCellEdit(CellIndex Cell, ModelPlace Aim, const std::function<void(int, int)>& Edit,
                     bool Asks = false);
  // EditGate's answer; true while no gate is set. Asks: Later opens a
  // dialog whose answer it needs.
  bool MayEditNow(std::function<void()> Later, bool Asks = false);
  // Runs Edit now, or hands it to the gate to run later.
  void GatedEdit(const std::function<void()>& Edit, bool Asks = false);
  void DepthAxisMenuItem(int Item);
  void DistanceAxisMenuItem(int Item);
  void DrawMarker(QPainter& Canvas);
  // Where the cursor value under the bar is written: clear of the distance
  // labels beside it.
  QPoint CursorValuePlace(const QString& Text, QPaintDevice* Device);
  // The scale mode the bar draws in: a logarithmic scale without a
  // positive minimum is drawn signed.
  std::uint8_t ColorBarMode() const;
  QFont ColorBarCaptionFont() const;
  void DrawLockedNodeMarks(QPainter& Canvas);
  // Mouse steps (model_section_mouse.cpp).
  void TrackPointer(int X, int Y);
  // The cell under the pointer that the status texts name; -1 for none,
  // the cursor cell until the pointer is first tracked.
  static constexpr int kReadoutFollowsCursor = -2;
  int readoutIX_ = kReadoutFollowsCursor;
  int readoutIZ_ = kReadoutFollowsCursor;
  // Where the pointer was last seen over the widget, in screen pixels, so
  // that a layout changed under a pointer kept still is followed; none once
  // it left, and none before it was first seen (pointerSeen_).
  std::optional<QPoint> pointerOnScreen_;
  bool pointerSeen_ = false;
  // The cursor cell is the first cell because a full redraw put it there,
  // not because the pointer or an arrow key did.
  bool cursorPutByRedraw_ = false;
  // The place of the right press that opened the model menu: its items act
  // on the cell there, wherever a redraw put the cursor cell meanwhile.
  std::optional<ModelPlace> modelMenuPlace_;
  bool FollowPointerToCell();
  // Whether a press on the model picture with Shift would change the model
  // or the mesh (the tools that edit, a selection move), not only select.
  bool PressEdits(ShiftState Shift) const;
  bool ToolEditsOnMove() const;
  // A press that edits, which the gate took to carry out later, and the
  // release that came meanwhile; while it waits, moves edit nothing.
  // Its places are those of the model (metres), not of the screen: a
  // zoom, pan or resize meanwhile does not move it.
  struct WaitingPress {
    MouseButton Button = MouseButton::Left;
    ShiftState Shift;
    double X = 0.0;
    double Z = 0.0;
    bool Released = false;
    ShiftState ReleaseShift;
    double ReleaseX = 0.0;
    double ReleaseZ = 0.0;
    // Released over the model picture.
    bool ReleasedOnPicture = false;
  };
  std::shared_ptr<WaitingPress> waitingPress_;
  // True when the press may go ahead now.
  bool PassPressThroughGate(MouseButton Button, ShiftState Shift);
  // The pointer at a place of the model, as over the picture.
  void TrackModelPoint(double X, double Z);
  // The steps of a press, a move and a release once the pointer is tracked.
  void PressAtPointer(MouseButton Button, ShiftState Shift);
  // Held: the move of a held-back press made again, which is made
  // whatever the view allows now (Zoom&Scroll switched on meanwhile).
  void MoveAtPointer(ShiftState Shift, bool Held = false);
  void ReleaseAtPointer();
  // Makes a held-back press (and its release) again.
  void MakeWaitingPress(const WaitingPress& Press);
  bool PressOnModel(MouseButton Button, ShiftState Shift);
  bool PressNodeTool(ShiftState Shift);
  void PressSelectionTool(ShiftState Shift);
  void PressEditingTool(ShiftState Shift);
  bool MoveToolSteps(ShiftState Shift);
  bool PaintStroke();
  void CompleteDrag();
  bool CursorColumnInMesh() const { return FCursorIX >= 0 && FCursorIX <= FColHigh; }
  int PickMeshLine();

  // Where the pointer was at the last event of a painting drag.
  struct StrokePoint {
    double X = 0.0;
    double Z = 0.0;
  };
  std::optional<StrokePoint> strokeStart_;
  // The left margin the user (set-up, settings line) asked for, and the one
  // the last fit set; a MarginLeft that differs from the latter was set
  // since and is the user's new choice.
  int requestedMarginLeft_ = 25;
  int fittedMarginLeft_ = -1;
  bool settling_ = false;
  bool markerErased_ = false;
  // The part the model bitmap was last drawn for.
  DrawnPart drawnPart_;
  PointerShape pointerShape_ = PointerShape::Arrow;
};

// While it lives, the view shows its model without the cursor cell's frame,
// so a picture made of the view meanwhile (saved, printed or previewed)
// leaves it out. The frame comes back afterwards, unless the model was drawn
// anew in between, which leaves no frame anyway.
class CursorFrameHidden {
 public:
  explicit CursorFrameHidden(TTModelSection2d* view);
  ~CursorFrameHidden();
  CursorFrameHidden(const CursorFrameHidden&) = delete;
  CursorFrameHidden& operator=(const CursorFrameHidden&) = delete;

 private:
  QPointer<TTModelSection2d> view_;
  QImage shown_;
  qint64 cleanKey_ = 0;
};

}  // namespace halvex
