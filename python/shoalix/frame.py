"""The model's axes on a map.

The configuration's X0, Y0 and AZIMUTH place the model on a map: the point
x = X0 of the x axis (the left edge of cell 1) lies at easting X0, northing
Y0, and the x axis points along the compass bearing AZIMUTH (degrees
clockwise from north). The y axis, seaward, points along AZIMUTH - 90: to
the left of the x axis, so (x, y) turn like (easting, northing). With
AZIMUTH 90 the x axis points east, x is the easting and y the northing
less Y0; with AZIMUTH 0 the x axis points north and the sea lies west.
Map coordinates are in the run's length unit.
"""
import math

import numpy as np



class Frame:
    """x0, y0: the map point (easting, northing) of x = x0 on the x axis;
    azimuth: compass bearing of the x axis, degrees."""

    def __init__(self, x0=0.0, y0=0.0, azimuth=0.0):
        self.x0 = float(x0)
        self.y0 = float(y0)
        self.azimuth = float(azimuth)

    def __repr__(self):
        return "Frame(x0=%r, y0=%r, azimuth=%r)" % (self.x0, self.y0, self.azimuth)

    @classmethod
    def from_text(cls, text):
        """The frame of configuration text (str or bytes), as the model's
        reader takes X0, Y0 and AZIMUTH from it."""
        from .config import read_config
        return read_config(text=text).frame

    @classmethod
    def from_config(cls, config):
        """The frame of a configuration file."""
        from .config import read_config
        return read_config(config).frame

    @classmethod
    def from_dataset(cls, ds):
        """The frame a dataset of `run` or `open_run` carries."""
        return cls(ds.attrs["frame_x0"], ds.attrs["frame_y0"], ds.attrs["frame_azimuth"])

    def _axes(self):
        a = math.radians(self.azimuth)
        # Unit vectors of the x axis and the y axis in (easting, northing).
        return (math.sin(a), math.cos(a)), (-math.cos(a), math.sin(a))

    def to_map(self, x, y):
        """Model (x, y) to map (easting, northing); arrays in, arrays out."""
        (ex, nx), (ey, ny) = self._axes()
        dx = np.asarray(x, dtype=float) - self.x0
        y = np.asarray(y, dtype=float)
        return self.x0 + dx * ex + y * ey, self.y0 + dx * nx + y * ny

    def to_model(self, easting, northing):
        """Map (easting, northing) to model (x, y); arrays in, arrays out."""
        (ex, nx), (ey, ny) = self._axes()
        de = np.asarray(easting, dtype=float) - self.x0
        dn = np.asarray(northing, dtype=float) - self.y0
        return self.x0 + de * ex + dn * nx, de * ey + dn * ny

    def model_angle(self, direction_from):
        """The model's wave angle (degrees, to the x axis, positive for waves
        from the side of cell 1) of waves coming from compass bearing
        `direction_from` (degrees clockwise from north): AZIMUTH - 90 - D,
        brought into [-180, 180)."""
        d = np.asarray(direction_from, dtype=float)
        return (self.azimuth - 90.0 - d + 180.0) % 360.0 - 180.0
