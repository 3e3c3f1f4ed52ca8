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
  desconto_maximo DOUBLE DEFAULT 0,  -- an employee's item discount limit, percent; 0 none
  -- tipo 0 a legal entity (cnpj), otherwise a person (cpf); the tax situation, the ISS
  -- retention and the withholding rates (percent) that the invoices of the client carry.
  tipo INT DEFAULT 0,
  cpf VARCHAR(20),
  cnpj VARCHAR(20),
  ins_estadual VARCHAR(20),
  fantasia VARCHAR(150),
  cidade INT DEFAULT 0,
  bairro INT DEFAULT 0,
  contato_e VARCHAR(100),
  data DATE,
  consum_final CHAR(1) DEFAULT 'N',
  suframa CHAR(1) DEFAULT 'N',
  simples CHAR(1),
  natureza INT DEFAULT 0,
  tabela INT DEFAULT 0,
  situacaotributaria INT,
  respretencao INT,
  perc_retencao_iss VARCHAR(10),
  ir DOUBLE DEFAULT 0,
  inss DOUBLE DEFAULT 0,
  inss_retido CHAR(1),
  csll DOUBLE DEFAULT 0,
  pis DOUBLE DEFAULT 0,
  cofins DOUBLE DEFAULT 0,
  -- The document builders' address and contact columns: origem holds a recipient document
  -- that replaces the client's own (6 characters or more), email2 the address preferred for
  -- documents, pais the country (pais.codigo). The lookups read forma_pagto, condicao,
  -- desconto (percent), tabela_preco, criador (the user who made the row) and nascimento.
  origem VARCHAR(20),
  ins_municipal VARCHAR(20),
  endereco VARCHAR(150),
  numero VARCHAR(20),
  complemento VARCHAR(100),
  complemento_e VARCHAR(100),
  cep VARCHAR(10),
  fone1 VARCHAR(30),
  email VARCHAR(150),
  email2 VARCHAR(150),
  alvara VARCHAR(30),
  pais INT DEFAULT 1058,
  forma_pagto INT DEFAULT 0,
  condicao INT DEFAULT 0,
  desconto DOUBLE DEFAULT 0,
  tabela_preco INT DEFAULT 0,
  criador INT DEFAULT 0,
  nascimento DATE,
  KEY ix_cliente_usuario (usuario),
  KEY ix_cliente_cnpj (cnpj),
  KEY ix_cliente_cpf (cpf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE fornecedor (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  razao VARCHAR(150),
  ativo CHAR(1) DEFAULT 'S'
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- produto is the parent of a variant (0: none), or the service product linked to it; a
-- product with desmembra_nota "S" is invoiced as its produto_composto components.
CREATE TABLE produto (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ativo CHAR(1) DEFAULT 'S',
  nome VARCHAR(150),
  descricao VARCHAR(150),
  observacao TEXT,
  data DATE,
  produto INT DEFAULT 0,
  tipo INT DEFAULT 0,
  unidade INT DEFAULT 0,
  grupofiscal INT DEFAULT 0,
  servico CHAR(1) DEFAULT 'N',
  produzido CHAR(1) DEFAULT 'N',
  utilizarcomposto CHAR(1) DEFAULT 'N',
  desmembra_nota CHAR(1) DEFAULT 'N',
  natur_saida INT DEFAULT 0,
  natur_entrada INT DEFAULT 0,
  qliqadremicms DOUBLE DEFAULT 0,
  peso_bruto DOUBLE DEFAULT 0,
  peso_liq DOUBLE DEFAULT 0,
  custo DOUBLE DEFAULT 0,
  custo_atual DOUBLE DEFAULT 0,
  preco_fornec CHAR(1),
  -- Read by the document builders: barcodes, the fiscal data of the product's own
  -- registration (base_icm and base_subst in percent), the fuel data of the NF-e comb group
  -- (anp the ANP code, percentages of LPG and natural gas, starting value), stock quantity,
  -- cost, the measure per unit (medidaminima), the control unit (unidade_controle), the
  -- CEST (tabela_cest.codigo) and the NCM used when the fiscal group has none.
  cod_gtin_ean VARCHAR(14),
  cod_gtin_ean_trib VARCHAR(14),
  dadosadicionais TEXT,
  base_icm DOUBLE DEFAULT 0,
  base_subst DOUBLE DEFAULT 0,
  class_fiscal VARCHAR(20),
  cod_fabrica VARCHAR(60),
  situa_tribut VARCHAR(4),
  situa_tribut_ipi VARCHAR(3),
  situa_tribut_pis VARCHAR(3),
  ipi DOUBLE DEFAULT 0,
  cod_mercosul VARCHAR(10),
  cest INT DEFAULT 0,
  cenq VARCHAR(3),
  anp INT DEFAULT 0,
  descanp VARCHAR(95),
  codif VARCHAR(21),
  envia_origem_combustivel CHAR(1) DEFAULT 'N',
  perc_glp DOUBLE DEFAULT 0,
  perc_nat_nacional DOUBLE DEFAULT 0,
  perc_nat_importado DOUBLE DEFAULT 0,
  valor_partida DOUBLE DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  medidaminima DOUBLE DEFAULT 0,
  unidade_controle INT DEFAULT 0,
  margemlucro DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE unidade (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  coeficiente DOUBLE DEFAULT 1,  -- units of this one in the product's unit
  descricao VARCHAR(60)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A kit's component: quantidade per kit unit, fator_correcao its percent of the kit's value.
CREATE TABLE produto_composto (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  produto INT NOT NULL,
  componente INT NOT NULL,
  quantidade DOUBLE DEFAULT 1,
  fator_correcao DOUBLE DEFAULT 100,
  bonificado CHAR(1) DEFAULT 'N',
  KEY ix_produto_composto_produto (produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The trade-in product (troca) of a product.
CREATE TABLE base_troca (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  produto INT NOT NULL,
  troca INT NOT NULL,
  KEY ix_base_troca_produto (produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE series_produto (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  serie VARCHAR(60)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- cotacao "S": the table's prices are in a foreign currency (times parametros.cotacao).
CREATE TABLE tabela_preco (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100),
  cotacao CHAR(1) DEFAULT 'N'
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A product's prices in a price table, per colour and size (0: none).
CREATE TABLE items_tabela (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tabela INT NOT NULL,
  produto INT NOT NULL,
  cor INT DEFAULT 0,
  tamanho INT DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  valor_avista DOUBLE DEFAULT 0,
  valor_atacado DOUBLE DEFAULT 0,
  valor_dolar DOUBLE DEFAULT 0,
  KEY ix_items_tabela_produto (produto, tabela)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE cidade (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  sigla VARCHAR(7),  -- the IBGE code
  nome VARCHAR(100),
  uf CHAR(2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE bairro (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A carrier and the cliente row (opcao "FORNECEDOR") that holds its documents.
CREATE TABLE transportadora (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome VARCHAR(150),
  cliente INT DEFAULT 0,
  placa VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE veiculo (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  -- Of the cargo manifest: capacity (kg, m3), tare (kg), registrations, the MDF-e wheel and
  -- body codes, and up to three trailers (veiculo.codigo, 0 none).
  descricao VARCHAR(100),
  kg INT DEFAULT 0,
  m3 INT DEFAULT 0,
  tara INT DEFAULT 0,
  uf CHAR(2),
  rntrc VARCHAR(8),
  renavam VARCHAR(11),
  rodado VARCHAR(2),
  carroceria VARCHAR(2),
  reboque1 INT DEFAULT 0,
  reboque2 INT DEFAULT 0,
  reboque3 INT DEFAULT 0,
  placa VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Payment conditions and their instalments.
CREATE TABLE condicao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE items_condicao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  condicao INT NOT NULL,
  parcela INT DEFAULT 1,
  dias INT DEFAULT 0,
  KEY ix_items_condicao_condicao (condicao)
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
