-- The emission date of a manifest, by which the accountant export selects a period.
ALTER TABLE manifesto ADD COLUMN dataemissao DATE;
