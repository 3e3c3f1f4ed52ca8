-- Users, profiles, sectors, rights, screen restrictions, the activity log and the chat.

CREATE TABLE perfil (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE setor (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  serie_nota INT DEFAULT 0  -- the invoice series of the sector's users; 0: the company's
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- senha holds the password scrambled by the program's one-byte routine.
CREATE TABLE usuario (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  data DATE,
  nome VARCHAR(100),
  login VARCHAR(50),
  senha VARCHAR(255),
  ativo CHAR(1) DEFAULT 'S',
  supervisor CHAR(1) DEFAULT 'N',
  tecnico CHAR(1) DEFAULT 'N',
  perfil INT DEFAULT 0,
  setor INT DEFAULT 0,
  empresa INT DEFAULT 0,
  senha_internet VARCHAR(255),
  trocarsenha CHAR(1) DEFAULT 'N',
  token VARCHAR(255),
  codigo_tela_erro INT DEFAULT 0,
  KEY ix_usuario_login (login)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A right (form) granted to one user or to one profile.
CREATE TABLE direito (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  form VARCHAR(200) NOT NULL,
  usuario INT DEFAULT 0,
  perfil INT DEFAULT 0,
  KEY ix_direito_usuario (usuario, form),
  KEY ix_direito_perfil (perfil, form)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A screen (nome, upper case) refused to a profile.
CREATE TABLE restricoes (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome VARCHAR(200) NOT NULL,
  perfil INT DEFAULT 0,
  KEY ix_restricoes_perfil (perfil, nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Rows are only inserted.
CREATE TABLE log (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT,
  usuario INT,
  setor INT,
  data DATE,
  hora TIME,
  acao TEXT,
  obs TEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE chat (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  origem INT DEFAULT 0,
  destino INT DEFAULT 0,
  tipo VARCHAR(20),
  entregue CHAR(1) DEFAULT 'N',
  KEY ix_chat_destino (destino, entregue)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
