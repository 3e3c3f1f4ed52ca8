-- The NF-e that other companies issue to a monitored company: the received-notes table the
-- distribution service fills, the supplier-CFOP correspondences, the accountant tags, and the
-- columns the entry-note import reads and writes.

-- status: N recorded, M manifested, S full XML stored (also the NSU sentinel rows, with an
-- empty chave), C cancelled or refused, R rejected, E forgotten, Z operation not performed,
-- O awaiting confirmation. nsu: the service's sequence number (15 digits).
CREATE TABLE nota_importada (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT NOT NULL DEFAULT 0,
  usuario INT DEFAULT 0,
  data DATE,
  hora_consulta TIME,
  numero INT DEFAULT 0,
  serie VARCHAR(10),
  cnpj VARCHAR(30),
  nome VARCHAR(300),
  ins_estadual VARCHAR(20),
  tipo VARCHAR(1),
  chave VARCHAR(200),
  total DOUBLE DEFAULT 0,
  data_emissao DATE,
  nsu BIGINT DEFAULT 0,
  xml LONGTEXT,
  status VARCHAR(1),
  data_manifesto DATE,
  confirmacao LONGTEXT,
  KEY ix_nota_importada_chave (empresa, chave(44)),
  KEY ix_nota_importada_nsu (empresa, nsu),
  KEY ix_nota_importada_status (empresa, status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A supplier's CFOP (cfop_saida) and the company's entry CFOP for it (cfop_entrada), both as
-- natureza codes; natureza, when above 0, the operation nature (naturezanota) the row is for.
CREATE TABLE configura_cfop (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cfop_saida INT DEFAULT 0,
  cfop_entrada INT DEFAULT 0,
  empresa INT DEFAULT 0,
  uf CHAR(2),
  natureza INT DEFAULT 0,
  KEY ix_configura_cfop_saida (cfop_saida)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tag_contador (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Extra barcodes of a product.
CREATE TABLE produto_codbarra (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  produto INT NOT NULL,
  cod_barra VARCHAR(30),
  KEY ix_produto_codbarra (cod_barra)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- barrapadrao: "S" when typed barcodes carry a last character that the product search drops.
ALTER TABLE parametros
  ADD COLUMN barrapadrao CHAR(1) DEFAULT 'N';

-- ultimo_nsu: the last NSU of the last distribution answer, without leading zeros.
ALTER TABLE parametros_nota
  ADD COLUMN ultimo_nsu BIGINT;

-- nota_importada: the received row an entry note came from; situacao_importacao: P imported
-- by the monitor and awaiting validation, V validated; tag_contador: tag_contador.codigo.
ALTER TABLE nota
  ADD COLUMN nota_importada INT,
  ADD COLUMN situacao_importacao CHAR(1),
  ADD COLUMN tag_contador INT DEFAULT 0,
  ADD COLUMN nfe_cnf VARCHAR(10),
  ADD KEY ix_nota_importada (nota_importada),
  ADD KEY ix_nota_chave (empresa, chave_nfe);

-- What the supplier's document said of each entry line (the _aux columns), the matched
-- product's brand and margins, and the unit's coefficient (indice).
ALTER TABLE items_nota
  ADD COLUMN fornecedor INT DEFAULT 0,
  ADD COLUMN produto_aux VARCHAR(60),
  ADD COLUMN descproduto_aux VARCHAR(200),
  ADD COLUMN ncm_aux VARCHAR(10),
  ADD COLUMN cfop_aux VARCHAR(5),
  ADD COLUMN unidade_aux VARCHAR(10),
  ADD COLUMN descmarca VARCHAR(100),
  ADD COLUMN indice DOUBLE DEFAULT 0,
  ADD COLUMN margemminima DOUBLE DEFAULT 0,
  ADD COLUMN preco_tabela DOUBLE DEFAULT 0,
  ADD COLUMN precominimo DOUBLE DEFAULT 0,
  ADD KEY ix_items_nota_fornecedor (fornecedor, produto_aux);

ALTER TABLE items_compra
  ADD COLUMN fornecedor INT DEFAULT 0,
  ADD COLUMN produto_aux VARCHAR(60),
  ADD COLUMN cor INT DEFAULT 0,
  ADD COLUMN tamanho INT DEFAULT 0;

-- The company that registered a client or a carrier; how a carrier is paid.
ALTER TABLE cliente
  ADD COLUMN empresa INT DEFAULT 0;

ALTER TABLE transportadora
  ADD COLUMN empresa INT DEFAULT 0,
  ADD COLUMN pagamento INT DEFAULT 0;

ALTER TABLE produto
  ADD COLUMN marca INT DEFAULT 0,
  ADD COLUMN cod_barra VARCHAR(30),
  ADD COLUMN cod_fornece VARCHAR(60),
  ADD COLUMN custo1 DOUBLE DEFAULT 0,
  ADD COLUMN ponto_pedido DOUBLE DEFAULT 0;

-- Whether an operation nature may still be chosen ("S").
ALTER TABLE natureza
  ADD COLUMN ativo CHAR(1) DEFAULT 'S';
