-- What the NF-e emission console reads and writes besides the tables above: the company's
-- NF-e numbering, accountant, poverty-fund rate and logistics key; the certificate serial and
-- the mail texts of the note settings; the pick-up place and the exit date of a note; the
-- grade, batch and relief columns of its lines; the delivery data of an order; the notes a
-- production order links; the grade and attribute tables; the shipment-order log; and the
-- output lines of an order in another ERP database that the write-back reaches.

ALTER TABLE parametros
  ADD COLUMN numnota2 INT DEFAULT 0,
  ADD COLUMN numnota3 INT DEFAULT 0,      -- the next NF-e number when it is set by hand
  ADD COLUMN fundopobreza DOUBLE DEFAULT 0,
  ADD COLUMN codigo_contador INT DEFAULT 0,  -- the accountant, registered as a client
  ADD COLUMN venc_certificado DATE,
  ADD COLUMN controlagrade CHAR(1) DEFAULT 'N',
  ADD COLUMN intelipost_chave VARCHAR(100),  -- the logistics service's key (a secret)
  ADD COLUMN site1 VARCHAR(255);             -- the company's address that relays it

ALTER TABLE parametros_nota
  ADD COLUMN serie_certificado VARCHAR(50),
  ADD COLUMN assunto VARCHAR(255),
  ADD COLUMN mensagem TEXT,
  ADD COLUMN email_contador VARCHAR(150),
  ADD COLUMN utilizadescricaopodutonanota INT DEFAULT 0;

-- placa, marca and numero: the carrier's plate, the volume's brand and numbering.
ALTER TABLE nota
  ADD COLUMN placa VARCHAR(10),
  ADD COLUMN marca VARCHAR(60),
  ADD COLUMN numero VARCHAR(60),
  ADD COLUMN datasaidaentrada DATE,
  ADD COLUMN horasaida TIME,
  ADD COLUMN retirada_nome VARCHAR(150),
  ADD COLUMN retirada_endereco VARCHAR(150),
  ADD COLUMN retirada_numero VARCHAR(20),
  ADD COLUMN retirada_bairro VARCHAR(100),
  ADD COLUMN retirada_cep INT,
  ADD COLUMN retirada_complemento VARCHAR(100),
  ADD COLUMN retirada_cnpj_cpf VARCHAR(20);

-- cor and tamanho: the line's grade (atributo.codigo); beneficiofiscal is NULL when the
-- line has no deferral benefit.
ALTER TABLE items_nota
  ADD COLUMN cor INT DEFAULT 0,
  ADD COLUMN tamanho INT DEFAULT 0,
  ADD COLUMN data_fabricacao DATE,
  ADD COLUMN pedido_compra VARCHAR(15),
  ADD COLUMN item_pedido_compra VARCHAR(6),
  ADD COLUMN beneficiofiscal INT,
  ADD COLUMN motivoicmsdeson VARCHAR(2),
  ADD COLUMN fcpufdest DOUBLE DEFAULT 0;

-- The delivery quotation of an order and what the logistics service answered for it.
ALTER TABLE pedido
  ADD COLUMN intelipost_cotacao VARCHAR(60),
  ADD COLUMN intelipost_idmetodo VARCHAR(20),
  ADD COLUMN intelipost_pedido VARCHAR(60),
  ADD COLUMN link VARCHAR(500),
  ADD COLUMN largura DOUBLE DEFAULT 0,
  ADD COLUMN altura DOUBLE DEFAULT 0,
  ADD COLUMN comprimento DOUBLE DEFAULT 0,
  ADD COLUMN prazo_entrega INT DEFAULT 0;

ALTER TABLE transformacao
  ADD COLUMN cod_nota_retorno INT DEFAULT 0,
  ADD COLUMN cod_nota_devolucao INT DEFAULT 0;

CREATE TABLE atributo (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(60)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One barcode per product, colour and size (atributo.codigo; 0 none).
CREATE TABLE grade_produto (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  produto INT NOT NULL,
  cor INT DEFAULT 0,
  tamanho INT DEFAULT 0,
  cod_barra VARCHAR(30),
  KEY ix_grade_produto (produto, cor, tamanho)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The output lines of an order as the invoice of its note left them.
CREATE TABLE items_nota_saida (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tipo VARCHAR(20),
  movimento INT DEFAULT 0,
  numnota VARCHAR(20),
  KEY ix_items_nota_saida (tipo, movimento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every shipment order posted to the logistics service: situacao "ENTREGA SOLICITADA" or
-- "ERRO DE ENVIO"; envio the request as sent (its key masked), retorno the answer as it came.
CREATE TABLE intelipost (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tipo VARCHAR(20),
  datahora DATETIME,
  situacao VARCHAR(30),
  descricao VARCHAR(255),
  movimento INT DEFAULT 0,
  envio MEDIUMTEXT,
  retorno MEDIUMTEXT,
  link_rastreio VARCHAR(500),
  cod_rastreio VARCHAR(100),
  KEY ix_intelipost_movimento (tipo, movimento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
