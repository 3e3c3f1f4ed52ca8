-- What the ERP's base screens keep: the saved search filters and the instalment shares of a
-- payment condition.

-- The saved search filters of one user on one screen (tela: the screen's name): a JSON array.
CREATE TABLE IF NOT EXISTS filtros_tela (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tela VARCHAR(100) NOT NULL,
  usuario INT NOT NULL DEFAULT 0,
  filtro TEXT,
  KEY ix_filtros_tela (usuario, tela)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- percentual_parcela: the instalment's share of the total in percent (0 or less: equal
-- shares); juros: its interest in percent.
ALTER TABLE items_condicao
  ADD COLUMN IF NOT EXISTS percentual_parcela DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros DOUBLE DEFAULT 0;

-- The users' screen: profiles and sectors by name, the apps' settings of a user, and the
-- delivery people made from users.
ALTER TABLE perfil ADD COLUMN IF NOT EXISTS nome VARCHAR(100);
ALTER TABLE usuario
  ADD COLUMN IF NOT EXISTS outros_setores VARCHAR(50),
  ADD COLUMN IF NOT EXISTS caixa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coordenador INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS email VARCHAR(50),
  ADD COLUMN IF NOT EXISTS fone VARCHAR(30),
  ADD COLUMN IF NOT EXISTS tipocomunicado VARCHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS multiempresa CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS controlaestoquemobile CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS coletor CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS sem_app CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS visualiza_grafico CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS totem CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS estoque_minimo CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS solicitacao_compra CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS veiculo_entregas VARCHAR(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS modo_transporte INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS quadrante INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS qtde_corridas INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS senha_pdv INT,
  ADD COLUMN IF NOT EXISTS sincronizado VARCHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS online CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS device VARCHAR(100);

CREATE TABLE IF NOT EXISTS entregador (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome VARCHAR(100),
  empresa INT DEFAULT 0,
  ativo CHAR(1) DEFAULT 'S',
  usuario INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The rights screen's lists: the screens and operations rights apply to, and their verbs.
CREATE TABLE IF NOT EXISTS tabeladireito (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE IF NOT EXISTS descricaodireito (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A restriction belongs to a profile or, with perfil 0, to a user; form is the menu
-- option's number.
ALTER TABLE restricoes
  ADD COLUMN IF NOT EXISTS usuario INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS form INT DEFAULT 0;

-- The clients' equipment and the measuring standards that serve it.
ALTER TABLE equipamento
  ADD COLUMN IF NOT EXISTS nome VARCHAR(100),
  ADD COLUMN IF NOT EXISTS cliente INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS departamento INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS setor INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo VARCHAR(50),
  ADD COLUMN IF NOT EXISTS voltagem VARCHAR(80),
  ADD COLUMN IF NOT EXISTS numero VARCHAR(50),
  ADD COLUMN IF NOT EXISTS qrcode VARCHAR(50),
  ADD COLUMN IF NOT EXISTS inmetro VARCHAR(50),
  ADD COLUMN IF NOT EXISTS resolucao VARCHAR(45),
  ADD COLUMN IF NOT EXISTS cod_fabrica VARCHAR(200),
  ADD COLUMN IF NOT EXISTS capacidade VARCHAR(45),
  ADD COLUMN IF NOT EXISTS ativo CHAR(1) DEFAULT 'S',
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0;
CREATE TABLE IF NOT EXISTS padrao_equipamento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tipo INT DEFAULT 0,
  validade DATE,
  identificacao VARCHAR(45),
  certificado VARCHAR(45),
  emitente INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE IF NOT EXISTS equipamento_padrao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  equipamento INT NOT NULL,
  padrao INT NOT NULL,
  KEY ix_equipamento_padrao (equipamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The chart of accounts. grupo holds a whole account number: the numbering copies one into
-- it, and a level-4 number has 13 characters.
CREATE TABLE IF NOT EXISTS plano (
  reduzido INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  grupo VARCHAR(50) NOT NULL DEFAULT '',
  principal INT DEFAULT 0,
  conta VARCHAR(50),
  descricao VARCHAR(200),
  nivel INT DEFAULT 1,
  natureza CHAR(1) DEFAULT 'C',
  movimento CHAR(1) DEFAULT 'N',
  analitica CHAR(1) DEFAULT 'N',
  gerencial CHAR(1) DEFAULT 'N',
  monetario CHAR(1) DEFAULT 'N',
  ativo CHAR(1) DEFAULT 'S',
  sped_natureza INT DEFAULT 0,
  empresa INT DEFAULT 0,
  contapai INT DEFAULT 0,
  tamanho INT DEFAULT 0,
  competencia VARCHAR(20),
  ordem_dre INT DEFAULT 0,
  data DATE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The help pages users write for a screen (tela: its component name).
CREATE TABLE IF NOT EXISTS manual (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tela VARCHAR(800),
  titulo VARCHAR(800),
  descricao TEXT,
  imagem LONGBLOB,
  usuario INT DEFAULT 0,
  data DATE,
  data_alteracao DATE,
  usuario_alteracao INT DEFAULT 0,
  empresa INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- What the product lookup lists read: stock movements and their items (tipo "E" in, "S"
-- out), the sectors whose stock is not counted (estoque "S"), the exchange rates of price
-- tables quoted in a foreign currency, and the prices' minimum and company.
CREATE TABLE IF NOT EXISTS est_mov (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  data DATE,
  usuario INT DEFAULT 0,
  setor INT DEFAULT 0,
  movimento INT DEFAULT 0,
  sigla VARCHAR(30)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE IF NOT EXISTS est_items (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  est_mov INT DEFAULT 0,
  produto INT NOT NULL,
  setor INT DEFAULT 0,
  empresa INT DEFAULT 0,
  tipo CHAR(1) DEFAULT 'E',
  quantidade DOUBLE DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  lote VARCHAR(50),
  vencimento DATE,
  data_fabricacao DATE,
  qtde_lote DOUBLE DEFAULT 0,
  KEY ix_est_items_produto (produto, empresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE IF NOT EXISTS cambio (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  data DATE,
  valor DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
ALTER TABLE setor ADD COLUMN IF NOT EXISTS estoque CHAR(1) DEFAULT 'N';
ALTER TABLE items_tabela
  ADD COLUMN IF NOT EXISTS valor_minimo DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0;
ALTER TABLE tabela_preco
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS supervisor CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS ativa CHAR(1) DEFAULT 'S';
ALTER TABLE compra ADD COLUMN IF NOT EXISTS data_encerrado DATE;
ALTER TABLE produto
  ADD COLUMN IF NOT EXISTS est_min DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS modelo INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS grupo INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tempo_servico DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS troca CHAR(1) DEFAULT 'N';
-- cadastraproduto "S": the product lists offer "Novo Produto".
ALTER TABLE parametros ADD COLUMN IF NOT EXISTS cadastraproduto CHAR(1) DEFAULT 'S';
-- The sector whose stock a company's multi-company product list shows.
ALTER TABLE empresa ADD COLUMN IF NOT EXISTS setor_estoque INT DEFAULT 0;
-- margemcomissao "S": the product lists' margin is over the supervisor table's price.
ALTER TABLE parametros ADD COLUMN IF NOT EXISTS margemcomissao CHAR(1) DEFAULT 'N';
-- The product lists: geraestoque "S" marks products at or below their minimum stock,
-- digitos_codbarra (1 or more) how many typed characters make the barcode.
ALTER TABLE parametros
  ADD COLUMN IF NOT EXISTS geraestoque CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS digitos_codbarra INT DEFAULT 0;

-- The generic table screen: short lists kept apart by their type (tipo).
CREATE TABLE IF NOT EXISTS tabela_generica (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(200),
  ativo CHAR(1) DEFAULT 'S',
  tipo VARCHAR(45),
  usuario_alteracao INT DEFAULT 0,
  data_alteracao DATETIME,
  empresa INT DEFAULT 0,
  KEY ix_tabela_generica_tipo (tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
