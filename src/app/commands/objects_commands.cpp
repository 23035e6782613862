// The "Objects" style: the series of drawn bodies on the model view, its
// editor, the routing of the view's mouse by inversion style, and the
// bodies a running inversion draws in their place.
#include <utility>
#include <vector>

#include "app/commands/command_groups.h"
#include "app/window/main_form.h"
#include "app/project/objects_to_bodies.h"
#include "chart/series/map_series.h"
#include "engine/forward/forward.h"
#include "views/model_section/model_section_2d.h"
#include "views/dialogs/objects_editor.h"

namespace halvex {

void SetupObjectsCommands(TMainForm& form) {
  // The set-up dialog and a loaded configuration may change the method:
  // the mouse goes to the objects editor or to the cell tools by it.
  form.SectionMouseRouting = [&form] { form.SetSectionMouseHandlers(); };
  form.SetSectionMouseHandlers();
}

void TMainForm::CreateObjectsSeries() {
  TTModelSection2d& view = *TModelSection2d1;
  ObjectsSeries = view.Add<TMapSeries>();
  ObjectsSeries->ShowInLegend = false;
  // Points stay in the order drawn: they are a polygon's corners.
  ObjectsSeries->XValuesOrder = TValueOrder::None;
  ObjectsSeries->YValuesOrder = TValueOrder::None;
  // Bodies drawn or moved beyond the model must not rescale the view under
  // the pointer while they are being dragged.
  ObjectsSeries->ExcludeAutoX = true;
  ObjectsSeries->ExcludeAutoY = true;
  TSeriesMarks& marks = ObjectsSeries->Marks;
  marks.Visible = true;
  marks.Transparent = true;
  marks.ArrowLength = 0;
  marks.Arrow.Visible = false;
  marks.Callout.Visible = false;
  marks.Frame.Visible = false;
  marks.Shadow = TChartShadow{};
  marks.Color = clWhite;
  marks.BackColor = clWhite;
  marks.Brush.Style = TBrushStyle::Clear;
  marks.Font = TChartFont(QStringLiteral("small fonts"), 7);
  ObjectsEditor1 = new ObjectsEditor(view, *ObjectsSeries, &view);
}

void TMainForm::SetSectionMouseHandlers() {
  const bool objectsStyle = FitsObjects(project.InversionStyle);
  if (ObjectsEditor1 != nullptr) ObjectsEditor1->SetActive(objectsStyle);
  if (!objectsStyle) ClearDrawnObjects();
}

void TMainForm::ClearDrawnObjects() {
  OtherModeObjects.clear();
  if (ObjectsSeries == nullptr || ObjectsSeries->ShapeCount() == 0) return;
  ObjectsSeries->ClearShapes();
  if (ObjectsEditor1 != nullptr) ObjectsEditor1->CurrentObject = -1;
  TModelSection2d1->update();
}

void TMainForm::ExchangeModeObjects() {
  if (ObjectsSeries == nullptr) return;
  std::vector<TMapShape> shown;
  for (int i = 0; i < ObjectsSeries->ShapeCount(); ++i) shown.push_back(ObjectsSeries->Shape(i));
  ObjectsSeries->ClearShapes();
  for (const TMapShape& shape : OtherModeObjects) ObjectsSeries->AddShape(shape);
  OtherModeObjects = std::move(shown);
  // A body under edit in the mode left is not one of the mode shown.
  if (ObjectsEditor1 != nullptr) {
    ObjectsEditor1->CurrentObject = -1;
    ObjectsEditor1->ObjectDragging = false;
  }
}

void TMainForm::RecolourObjects() {
  if (ObjectsSeries == nullptr) return;
  for (int i = 0; i < ObjectsSeries->ShapeCount(); ++i) {
    SetObjectValue(*ObjectsSeries, i, ObjectsSeries->Shape(i).Value, *TModelSection2d1);
  }
}

tbodies TMainForm::ObjectsOfMode(int mode) const {
  if (mode != project.FieldMode) return ObjectsToBodies(OtherModeObjects);
  return ObjectsSeries != nullptr ? ObjectsToBodies(*ObjectsSeries) : tbodies{};
}

void TMainForm::ShowObjectsOfRun(const tbodies& bodies) {
  const int last = BodiesToObjects(bodies, *TModelSection2d1, *ObjectsSeries);
  if (ObjectsEditor1 != nullptr) ObjectsEditor1->CurrentObject = last;
  TModelSection2d1->update();
}

}  // namespace halvex
