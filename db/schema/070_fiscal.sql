-- Fiscal configuration: fiscal groups, natures of operation and their messages, the tax
-- configuration of the items, ISS and destination FCP rates, and the note servers.

CREATE TABLE grupofiscal (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100),
  ncm VARCHAR(10),
  ex VARCHAR(3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- padrao 1: a default nature; consumidor "S" for sales to final consumers; remessa and
-- retorno 1 for shipments to and returns from production; servico > 0 for services.
CREATE TABLE naturezanota (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  venda_internet CHAR(1) DEFAULT 'N',
  mostratributosnota INT DEFAULT 0,  -- 1: the NFC-e shows the approximate taxes
  descricao VARCHAR(150),
  cfop INT DEFAULT 0,
  padrao INT DEFAULT 0,
  consumidor CHAR(1) DEFAULT 'N',
  suframa CHAR(1) DEFAULT 'N',
  remessa INT DEFAULT 0,
  retorno INT DEFAULT 0,
  servico INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The standard invoice message (first row); it may hold "%ICMS" and "R$VALOR".
CREATE TABLE mensagens (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  msg_nota TEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The message of a nature of operation (codigo = naturezanota.codigo).
CREATE TABLE mensagenspadrao (
  codigo INT NOT NULL PRIMARY KEY,
  mensagem TEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The taxes of an item by company, state ("TT" any), nature, NCM (empty any) and EX ("0"
-- any); somentejuridica "F", "J", "I" or "T" (all); produzido the product's flag or "T";
-- bonificado "S" for bonus items. Rates in percent.
CREATE TABLE config_tributaria (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  uf CHAR(2) NOT NULL,
  ncm VARCHAR(10),
  ex VARCHAR(3),
  naturezanota INT NOT NULL DEFAULT 0,
  somentejuridica CHAR(1) DEFAULT 'T',
  produzido CHAR(1) DEFAULT 'T',
  bonificado CHAR(1) DEFAULT 'N',
  origem_mercadoria VARCHAR(2),
  cfop INT DEFAULT 0,
  situa_tribut_icms VARCHAR(4),
  icms DOUBLE DEFAULT 0,
  icmsst DOUBLE DEFAULT 0,
  reducao_base_icms DOUBLE DEFAULT 0,
  margem_lucro DOUBLE DEFAULT 0,
  reducaomargem DOUBLE DEFAULT 0,
  diferimento DOUBLE DEFAULT 0,
  pauta DOUBLE DEFAULT 0,
  soma_ipi_base CHAR(1) DEFAULT 'N',
  soma_st_nota CHAR(1) DEFAULT 'N',
  beneficiofiscal VARCHAR(20),
  situa_tribut_ipi VARCHAR(3),
  ipi DOUBLE DEFAULT 0,
  situa_tribut_pis VARCHAR(3),
  situa_tribut_cofins VARCHAR(3),
  pis DOUBLE DEFAULT 0,
  cofins DOUBLE DEFAULT 0,
  fcp DOUBLE DEFAULT 0,
  fcpst DOUBLE DEFAULT 0,
  fcpstret DOUBLE DEFAULT 0,
  csll DOUBLE DEFAULT 0,
  situa_tribut_ibs_cbs VARCHAR(3),
  cclass_trib VARCHAR(6),
  ibs_uf DOUBLE DEFAULT 0,
  ibs_mun DOUBLE DEFAULT 0,
  cbs DOUBLE DEFAULT 0,
  reducao_aliq_ibs_uf DOUBLE DEFAULT 0,
  reducao_aliq_ibs_mun DOUBLE DEFAULT 0,
  reducao_aliq_cbs DOUBLE DEFAULT 0,
  diferimento_ibs_uf DOUBLE DEFAULT 0,
  diferimento_ibs_mun DOUBLE DEFAULT 0,
  diferimento_cbs DOUBLE DEFAULT 0,
  ad_rem_ibs DOUBLE DEFAULT 0,
  ad_rem_cbs DOUBLE DEFAULT 0,
  cod_cred_pres_ibs VARCHAR(2),
  perc_cred_pres_ibs DOUBLE DEFAULT 0,
  cod_cred_pres_cbs VARCHAR(2),
  perc_cred_pres_cbs DOUBLE DEFAULT 0,
  cst_regular VARCHAR(3),
  cclass_trib_regular VARCHAR(6),
  perc_redutor_gov DOUBLE DEFAULT 0,
  situa_tribut_is VARCHAR(3),
  cclass_trib_is VARCHAR(6),
  aliq_is DOUBLE DEFAULT 0,
  aliq_is_especifica DOUBLE DEFAULT 0,
  mensagem TEXT,
  KEY ix_config_tributaria (empresa, naturezanota, uf, ncm)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The older configuration by fiscal group (0 any) and state ("TT" any), for the nature code
-- of the note (cfop_cliente); icms is the ISS rate for a service.
CREATE TABLE config_tributo_nota (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  grupofiscal INT NOT NULL DEFAULT 0,
  uf CHAR(2) NOT NULL,
  somentejuridica CHAR(1) DEFAULT 'T',
  cfop_cliente INT DEFAULT 0,
  produzido CHAR(1) DEFAULT 'T',
  bonificado CHAR(1) DEFAULT 'N',
  origem_mercadoria VARCHAR(2),
  cfop INT DEFAULT 0,
  beneficiofiscal INT DEFAULT 0,
  icms DOUBLE DEFAULT 0,
  ipi DOUBLE DEFAULT 0,
  naosomaipibasecalculo CHAR(1),
  icmsst DOUBLE DEFAULT 0,
  margem_lucro DOUBLE DEFAULT 0,
  reducao_base_icms DOUBLE DEFAULT 0,
  reducaomargem DOUBLE DEFAULT 0,
  diferimento DOUBLE DEFAULT 0,
  pauta DOUBLE DEFAULT 0,
  fcp DOUBLE DEFAULT 0,
  fcpst DOUBLE DEFAULT 0,
  fcpstret DOUBLE DEFAULT 0,
  pis DOUBLE DEFAULT 0,
  cofins DOUBLE DEFAULT 0,
  csll DOUBLE DEFAULT 0,
  aliquotainternaprod DOUBLE DEFAULT 0,
  situa_tribut_icms INT DEFAULT 0,
  situa_tribut_ipi INT DEFAULT 0,
  situa_tribut_pis INT DEFAULT 0,
  situa_tribut_cofins INT DEFAULT 0,
  mensagem TEXT,
  KEY ix_config_tributo_nota (empresa, grupofiscal, uf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The company's ISS rate of one month (any day of it in `data`).
CREATE TABLE tabela_aliquota_iss (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  data DATE NOT NULL,
  aliquota DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The FCP rate (percent) of a destination state.
CREATE TABLE uf_destinatario (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  uf CHAR(2) NOT NULL,
  perc DECIMAL(7, 4) DEFAULT 0,
  KEY ix_uf_destinatario_uf (uf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A separate database that receives a company's invoices (empresa 0: the logged-in one).
CREATE TABLE servidores (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  descricao VARCHAR(100),
  host VARCHAR(150),
  base VARCHAR(64),
  porta VARCHAR(10),
  usuario VARCHAR(80),
  senha VARCHAR(150)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
