/*
 * Gives the section view the project's relief stretch and the field mode's title, then redraws it.
 */
#include "app/model_view_refresh.h"

#include "engine/field_geometry.h"

namespace halvex {

// Every mode other than gravity gets the susceptibility title.
QString BlockSectionTitle(int fieldMode) {
  return fieldMode == kGravityMode ? QStringLiteral("Density block-section")
                                   : QStringLiteral("Susceptibility block-section");
}

void RefreshModelView(TTModelSection2d& view, const Project& project) {
  view.FReliefStretch = project.ReliefStretch;
  view.Title.Text = QStringList{BlockSectionTitle(project.FieldMode)};
  view.ClearAndRedraw();
}

}  // namespace halvex
