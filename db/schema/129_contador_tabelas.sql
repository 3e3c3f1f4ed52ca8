-- The accountant portal and the tax tables.
-- sincronizado: "N" until the accountant portal accepted the row, then "S".

-- Accounting tags of each company.
ALTER TABLE tag_contador
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sincronizado CHAR(1) DEFAULT 'N',
  ADD KEY IF NOT EXISTS ix_tag_contador_sincronizado (sincronizado);

-- The CT-e the company issued: emitente is the client (cliente.codigo) it was issued for;
-- status F authorised, C cancelled, I voided.
ALTER TABLE conhecimento
  ADD COLUMN IF NOT EXISTS emitente INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS serie INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS emissao DATETIME,
  ADD COLUMN IF NOT EXISTS status CHAR(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS cte_chave VARCHAR(44),
  ADD COLUMN IF NOT EXISTS cte_xml LONGTEXT,
  ADD COLUMN IF NOT EXISTS sincronizado CHAR(1) DEFAULT 'N',
  ADD KEY IF NOT EXISTS ix_conhecimento_sincronizado (sincronizado);

ALTER TABLE cartacorrecao
  ADD COLUMN IF NOT EXISTS sincronizado CHAR(1) DEFAULT 'N',
  ADD KEY IF NOT EXISTS ix_cartacorrecao_sincronizado (sincronizado);

-- The portal's selection looks for the few notes not yet delivered.
ALTER TABLE nota
  ADD KEY IF NOT EXISTS ix_nota_sincronizado (sincronizado);

-- ativo: "S" while the NCM is in the federal nomenclature.
ALTER TABLE grupofiscal
  ADD COLUMN IF NOT EXISTS ativo CHAR(1) DEFAULT 'S',
  ADD KEY IF NOT EXISTS ix_grupofiscal_ncm (ncm);

-- The rates of one NCM in one state (uf), as the IBPT answered them.
ALTER TABLE tabela_ibpt
  ADD COLUMN IF NOT EXISTS aliquota DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_cf INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS descricao TEXT,
  ADD COLUMN IF NOT EXISTS uf CHAR(2),
  ADD COLUMN IF NOT EXISTS ativo CHAR(1) DEFAULT 'S';
