-- ERP tables the shared schema does not model yet, read by the small lookup windows.
ALTER TABLE mensagenspadrao
  ADD COLUMN IF NOT EXISTS tipo VARCHAR(20),
  ADD COLUMN IF NOT EXISTS descricao VARCHAR(100);

CREATE TABLE IF NOT EXISTS codigo_ajuste (
  codigo VARCHAR(20) NOT NULL PRIMARY KEY,
  descricao VARCHAR(1000)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
