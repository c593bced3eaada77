# Empty dependencies file for pawlour.
# This may be replaced when dependencies are built.
