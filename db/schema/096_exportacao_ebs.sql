-- What the entry-note file for the accounting package reads besides the tables above: the
-- sub-series of a note and the ISS base of its lines.
ALTER TABLE nota ADD COLUMN subserie VARCHAR(3);
ALTER TABLE items_nota ADD COLUMN baseiss DOUBLE DEFAULT 0;
