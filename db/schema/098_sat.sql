-- The CF-e SAT columns the send routines read.
ALTER TABLE parametros
  -- The CF-e SAT issuer's ISSQN apportionment (0 yes, 1 no).
  ADD COLUMN rateioiss INT DEFAULT 0;
ALTER TABLE parametros_nota
  -- The SAT driver: 0 none, 1 and 2 the device maker's library, 3 the MF-e Integrador.
  ADD COLUMN sat_modelo INT DEFAULT 0;
