#pragma once
// Where an edit of the action-sequence test was aimed, in the model's own
// terms: the pointer's place in metres (distance, displayed depth) at the
// press. Whatever the mesh, the zoom or the window's size became before the
// edit was made, the edit belongs to the cell that holds that place then.
// The cell is found here from the mesh's nodes, sharing no code with the
// section's own finder.

#include <QPoint>

#include <optional>

namespace halvex {
class TTModelSection2d;
}

namespace halvex::test {

struct ModelPlace {
  double x = 0.0;
  double z = 0.0;
};

// The place of the model under Pixel of View, as last laid out; none off
// the plot.
std::optional<ModelPlace> PlaceUnder(const TTModelSection2d& view, QPoint pixel);

struct AimedCell {
  enum Kind {
    Outside,   // no cell holds it: beside, above or below the mesh
    Cell,      // (ix, iz) holds the place
    OnAnEdge,  // within a pixel or two of a cell's edge: either cell may be meant
  };
  Kind kind = Outside;
  int ix = -1;
  int iz = -1;
};

// The cell of View's mesh that holds Place, told apart from its
// neighbours by at least Margin pixels as the view is laid out now.
AimedCell CellHolding(const TTModelSection2d& view, ModelPlace place, double margin = 2.0);

}  // namespace halvex::test
