-- People, suppliers, products, bank accounts and the accounts and stocks of each sector.

-- Clients, suppliers and employees, told apart by opcao ("CLIENTE", "FORNECEDOR",
-- "FUNCIONARIO"); an employee row points to its user.
CREATE TABLE cliente (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  razao VARCHAR(150),
  fone2 VARCHAR(30),
  ativo CHAR(1) DEFAULT 'S',
  opcao VARCHAR(20) DEFAULT 'CLIENTE',
  usuario INT DEFAULT 0,
  comissao DOUBLE DEFAULT 0,
  comissao2 DOUBLE DEFAULT 0,
  KEY ix_cliente_usuario (usuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE fornecedor (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ativo CHAR(1) DEFAULT 'S'
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE produto (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ativo CHAR(1) DEFAULT 'S'
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE conta_banco (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- conta refers to conta_banco.codigo; caixa "S" marks the sector's cash account.
CREATE TABLE setor_conta (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  setor INT NOT NULL,
  conta INT NOT NULL,
  caixa CHAR(1) DEFAULT 'N',
  empresa INT NOT NULL DEFAULT 0,
  KEY ix_setor_conta_setor (setor, empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE setor_estoque (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  setor INT NOT NULL,
  estoque INT NOT NULL,
  empresa INT NOT NULL DEFAULT 0,
  KEY ix_setor_estoque_setor (setor, empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
