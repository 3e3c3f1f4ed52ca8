-- What the ERP's shared screen routines read besides the tables before: the stored report
-- templates, the record photos, quotes and purchase quotations that are mailed, and the
-- columns the mail pages, the list search and the product pick lists use.

-- A report template of the system's own format (relatorio) and its kind.
CREATE TABLE relatorios (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  relatorio LONGBLOB,
  tipo VARCHAR(50)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A photo of a client or a product: an address on the web (url) or a stored JPEG/BMP
-- (foto); the highest codigo is the newest.
CREATE TABLE fotos (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cliente INT DEFAULT 0,
  produto INT DEFAULT 0,
  url VARCHAR(500),
  foto LONGBLOB,
  KEY ix_fotos_cliente (cliente),
  KEY ix_fotos_produto (produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE orcamento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  data DATE,
  cliente INT DEFAULT 0,
  condicao INT DEFAULT 0,
  forma_pagto INT DEFAULT 0,
  realizado INT DEFAULT 0,
  desconto DOUBLE DEFAULT 0,
  frete DOUBLE DEFAULT 0,
  boleto DOUBLE DEFAULT 0,
  soma DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- tipo "S" an ordinary item, anything else a trade-in.
CREATE TABLE items_orcamento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  orcamento INT NOT NULL,
  tipo CHAR(1) DEFAULT 'S',
  data DATE,
  produto INT DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  desconto DOUBLE DEFAULT 0,
  total DOUBLE DEFAULT 0,
  KEY ix_items_orcamento_orcamento (orcamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A purchase quotation asked of up to four suppliers (forne1..forne4, 0 for none), each
-- with its payment form and condition.
CREATE TABLE orcamento_compra (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  data DATE,
  realizado INT DEFAULT 0,
  forne1 INT DEFAULT 0, forne2 INT DEFAULT 0, forne3 INT DEFAULT 0, forne4 INT DEFAULT 0,
  forma_pagto1 INT DEFAULT 0, forma_pagto2 INT DEFAULT 0,
  forma_pagto3 INT DEFAULT 0, forma_pagto4 INT DEFAULT 0,
  condicao1 INT DEFAULT 0, condicao2 INT DEFAULT 0, condicao3 INT DEFAULT 0, condicao4 INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE items_orcamento_compra (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  orcamento INT NOT NULL,
  produto INT DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  KEY ix_items_orcamento_compra_orcamento (orcamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Other areas may add some of these columns too: each only when missing.
-- parametros: the company's fax; its head office (the list search filters other companies
-- by company); products priced by cost ("S"), products shared by several companies (1) and
-- the pick list showing the stock of the caller's sector (1).
ALTER TABLE parametros
  ADD COLUMN IF NOT EXISTS fax VARCHAR(30),
  ADD COLUMN IF NOT EXISTS empresa_matriz INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS preconoproduto CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS multiempresa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS listaestoquesetor INT DEFAULT 0;

ALTER TABLE cliente
  ADD COLUMN IF NOT EXISTS rg VARCHAR(20),
  ADD COLUMN IF NOT EXISTS fax VARCHAR(30),
  ADD COLUMN IF NOT EXISTS contato VARCHAR(100);

-- The purchase's supplier code as the mail's missing-address message names it, and the
-- user who made it.
ALTER TABLE compra
  ADD COLUMN IF NOT EXISTS fornecedor INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS realizado INT DEFAULT 0;
