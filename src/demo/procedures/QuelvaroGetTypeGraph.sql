-- PROCEDURE QuelvaroGetTypeGraph
-- Stores the chart kind of the indicator chart for a company (0: several
-- companies chosen): 1 pie, 2 lines, 3 bars, 4 points. Read back with
-- "SELECT empresa,tipografica FROM rhindicacng WHERE empresa= ...".
-- PARAM @tipografica int
-- PARAM @empresa int
INSERT OR REPLACE INTO rhindicacng (empresa, tipografica)
VALUES (@empresa, @tipografica);
