-- The owner and title columns of fotos that the document links read, which the shared schema
-- does not model yet.
ALTER TABLE fotos
  ADD COLUMN IF NOT EXISTS nome VARCHAR(500),
  ADD COLUMN IF NOT EXISTS data DATE,
  ADD COLUMN IF NOT EXISTS combo_consorcio INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS equipamento INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ordem_servico INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS subgrupo INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS atributo1 INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS producao INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pedido INT DEFAULT 0;
