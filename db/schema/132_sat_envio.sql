-- The CF-e SAT sale's call to the device (emission/acoes_cfe.h): the session number it went
-- under, written ahead with the sale's data (nota.nfe_xml) and the send journal's mark before
-- the device gets it, and cleared in the statement that records the device's answer. The
-- device's query of that session settles a sale whose answer was lost.
ALTER TABLE nota
  ADD COLUMN sat_sessao INT;
