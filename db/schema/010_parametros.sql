-- Parameters of each company, named parameters, note numbers, grid layouts and menus.

CREATE TABLE parametros (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  sincronizado CHAR(1) DEFAULT 'N',
  cnpj VARCHAR(20),
  fantasia VARCHAR(150),
  fone VARCHAR(30),
  clienteterminal INT DEFAULT 0,
  wa_instancia VARCHAR(100),
  google_chave VARCHAR(100),
  -- What the invoice generators read: the default payment condition and price table, the
  -- payment forms of boleto, duplicata, cash and card in one go, the order kind (9 sale by
  -- measure, 15 grouped by product), the tax regime (tipoempresa 0 = Simples Nacional), the
  -- series of NFC-e (serienota1) and NF-e (serienota3), the ICMS credit percentage of the
  -- standard message, and the next product code of the record cloning.
  condicao INT DEFAULT 0,
  tabelapadrao INT DEFAULT 0,
  boleto INT DEFAULT 0,
  duplicata INT DEFAULT 0,
  dinheiro INT DEFAULT 0,
  cartao_avista INT DEFAULT 0,
  tipopedido INT DEFAULT 0,
  tipoempresa INT DEFAULT 0,
  utilizapesoliquidoproduto CHAR(1) DEFAULT 'N',
  controlavendaterceiro CHAR(1) DEFAULT 'N',
  controlaserie CHAR(1) DEFAULT 'N',
  adicionamsgnota CHAR(1) DEFAULT 'S',
  atualizavalorprodutosincronismo INT DEFAULT 0,
  uf CHAR(2),
  cidcod VARCHAR(7),
  serienota1 INT DEFAULT 0,
  serienota3 INT DEFAULT 0,
  percaproveitaicms DOUBLE DEFAULT 0,
  icms DOUBLE DEFAULT 0,
  issqn DOUBLE DEFAULT 0,
  regimetributacaoservico INT DEFAULT 0,
  produto_servico INT DEFAULT 0,
  codigovendadadosadicionais INT DEFAULT 0,
  codigoproduto INT DEFAULT 0,
  cotacao DOUBLE DEFAULT 0,
  -- The issuer of the NFC-e (address texts as printed; cidcod above is the IBGE code), the
  -- next NFC-e number, and the payment-form codes of the cheque, integrated card (tef),
  -- deposit, PIX, subscription and advance payments.
  razao VARCHAR(150),
  insc_estadual VARCHAR(20),
  endereco VARCHAR(150),
  numero VARCHAR(20),
  bairro VARCHAR(100),
  cidade VARCHAR(100),
  cep VARCHAR(10),
  numnota1 INT DEFAULT 0,
  cheque_avista INT DEFAULT 0,
  tef INT DEFAULT 0,
  deposito INT DEFAULT 0,
  pix INT DEFAULT 0,
  assinatura INT DEFAULT 0,
  adiantamento INT DEFAULT 0,
  -- The NFC-e configuration: the certificate's serial in the store (when the company keeps
  -- no PFX), the NFC-e security code (a secret), the receipt's logos, e-mail and whether to
  -- ask before printing it ("S").
  certificado VARCHAR(100),
  csc_id VARCHAR(6),
  csc_chave VARCHAR(100),
  logo VARCHAR(255),
  logo2 VARCHAR(255),
  email VARCHAR(150),
  perguntaimprimenfce CHAR(1) DEFAULT 'N',
  KEY ix_parametros_empresa (empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE parametros_nota (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  sat_ambiente INT DEFAULT 0,
  sat_codativacao VARCHAR(50),
  sat_chavetravenquist TEXT,
  certificado MEDIUMBLOB,
  senha_certificado VARCHAR(100),
  vencimento_cerficado DATE,
  hora_sefaz TIME,
  monitorparado DATETIME,
  aviso_contingencia DATE,
  -- "S" when the company issues its receipts through the SAT device; the mail account
  -- of its documents (senha is a secret).
  utiliza_sat CHAR(1) DEFAULT 'N',
  smtp VARCHAR(150),
  porta VARCHAR(10),
  usuario VARCHAR(150),
  senha VARCHAR(100),
  exige_autenticacao INT DEFAULT 0,
  seguranca_ativada INT DEFAULT 0,
  KEY ix_parametros_nota_empresa (empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE parametrizacao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  campo VARCHAR(100) NOT NULL,
  valor TEXT,
  empresa INT NOT NULL DEFAULT 0,
  KEY ix_parametrizacao_campo (campo, empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE sistema_configuracao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  codigo_cliente INT DEFAULT 0,
  KEY ix_sistema_configuracao_empresa (empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE parametros_producao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  KEY ix_parametros_producao_empresa (empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE parametrosfranquia (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  KEY ix_parametrosfranquia_empresa (empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE parametrosclube (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE numero_nota (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tipo VARCHAR(80) NOT NULL,
  numero INT NOT NULL DEFAULT 0,
  empresa INT NOT NULL DEFAULT 0,
  KEY ix_numero_nota_tipo (tipo, empresa, numero)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE layout_grids (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  usuario INT NOT NULL DEFAULT 0,
  tela VARCHAR(200) NOT NULL,
  layout MEDIUMBLOB,
  KEY ix_layout_grids_tela (tela, usuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE modelo_menu (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
