# Empty compiler generated dependencies file for pawlour_core.
# This may be replaced when dependencies are built.
