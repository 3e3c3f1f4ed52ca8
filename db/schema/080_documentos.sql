-- What the fiscal document builders read besides the invoice rows: countries, CFOPs, CEST
-- codes, payment forms and cards, the issuer's ST registrations, the Simples Nacional and
-- tax-transparency rates, the small lookup tables of the NF-e data module, equipment of
-- service orders, and the cargo manifests (MDF-e) with their drivers, documents, route
-- states and freight bills.

-- codigo is the country's BACEN code (1058 Brazil).
CREATE TABLE pais (
  codigo INT NOT NULL PRIMARY KEY,
  nome VARCHAR(60)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A CFOP (cod) as items_nota.natureza refers to it.
CREATE TABLE natureza (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod VARCHAR(5),
  descricao VARCHAR(150)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The CEST code (seven digits) that produto.cest refers to.
CREATE TABLE tabela_cest (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cest VARCHAR(7),
  descricao TEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE forma_pagto (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A card operator: tipo "C" credit, "D" debit; codigo_bandeira the NF-e brand code (tBand)
-- and cnpj_bandeira the operator's CNPJ.
CREATE TABLE cartao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100),
  tipo CHAR(1),
  codigo_bandeira VARCHAR(2),
  cnpj_bandeira VARCHAR(20),
  conta INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The issuer's state registration as ICMS-ST substitute in another state.
CREATE TABLE inscricaost (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  uf CHAR(2) NOT NULL,
  inscricao VARCHAR(20),
  KEY ix_inscricaost_uf (uf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The company's Simples Nacional ICMS credit rate (percent) of one month (any day of it).
CREATE TABLE tabela_aliquota_simples (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  data DATE NOT NULL,
  aliquota DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The approximate tax burden of an NCM and EX per company (rates in percent), one row per
-- validity period of the published table (chave, fonte and versao as published).
CREATE TABLE tabela_ibpt (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  ncm VARCHAR(10) NOT NULL,
  ex VARCHAR(3) NOT NULL DEFAULT '',
  aliquota_nacional DOUBLE DEFAULT 0,
  aliquota_importada DOUBLE DEFAULT 0,
  aliquota_estadual DOUBLE DEFAULT 0,
  aliquota_municipal DOUBLE DEFAULT 0,
  vigenciainicio DATE,
  vigenciafim DATE,
  chave VARCHAR(20),
  fonte VARCHAR(60),
  versao VARCHAR(20),
  KEY ix_tabela_ibpt (ncm, ex, empresa, vigenciafim)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE atividade (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE origem (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE marca (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE modelo (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A client's equipment that service orders work on.
CREATE TABLE equipamento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(150),
  marca INT DEFAULT 0,
  modelo INT DEFAULT 0,
  serie VARCHAR(60),
  patrimonio VARCHAR(60),
  identificacao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Cargo manifests. status: A to send, F sent, C cancelled, D denied, I voided.
CREATE TABLE manifesto (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  status CHAR(1) DEFAULT 'A',
  data DATETIME,
  condutor INT DEFAULT 0,
  veiculo INT DEFAULT 0,
  cidade_carga INT DEFAULT 0,
  cidade_descarga INT DEFAULT 0,
  chave VARCHAR(44),
  xml MEDIUMTEXT,
  xml_cancelamento MEDIUMTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE condutor (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome VARCHAR(150),
  cpf VARCHAR(14)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A freight bill (CT-e); numero is the CT-e number.
CREATE TABLE conhecimento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  numero VARCHAR(20),
  chave VARCHAR(44),
  valor_receber DOUBLE DEFAULT 0,
  peso DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A document carried by a manifest: modelo "NFe" (nota: nota.codigo) or "CTe" (conhecimento:
-- conhecimento.codigo), unloaded in cidade.
CREATE TABLE manifesto_documentos (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  manifesto INT NOT NULL,
  modelo VARCHAR(4) NOT NULL,
  nota INT DEFAULT 0,
  conhecimento INT DEFAULT 0,
  cidade INT DEFAULT 0,
  chave VARCHAR(44),
  KEY ix_manifesto_documentos (manifesto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The states a manifest's route passes through, in route order (codigo).
CREATE TABLE manifesto_uf (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  manifesto INT NOT NULL,
  uf CHAR(2) NOT NULL,
  KEY ix_manifesto_uf (manifesto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
