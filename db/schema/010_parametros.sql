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
