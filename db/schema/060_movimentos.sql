-- The commercial movements the invoice generators read: orders, purchases, counter sales,
-- receivables, service orders, production, stock transfers and appointments, with the
-- movement types. cod_nota, cod_notaservico and nota are the back-references to the invoice
-- (nota.codigo) made from them.

-- A movement type's default nature of operation.
CREATE TABLE tipomovimento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  descricao VARCHAR(100),
  natureza INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- An order. nota: the document type it is invoiced as (2 NF-e, 4 NFC-e); soma: its total;
-- boleto: other expenses; ciffob: who pays the freight; realizado: the salesperson's user.
CREATE TABLE pedido (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  troco DOUBLE DEFAULT 0,  -- change given back at the counter
  empresa INT DEFAULT 0,
  status CHAR(1) DEFAULT 'A',
  data DATE,
  cliente INT DEFAULT 0,
  tipomovimento INT DEFAULT 0,
  nota INT DEFAULT 0,
  condicao INT DEFAULT 0,
  forma_pagto INT DEFAULT 0,
  tabela INT DEFAULT 0,
  transportadora INT DEFAULT 0,
  veiculo INT DEFAULT 0,
  realizado INT DEFAULT 0,
  usuario INT DEFAULT 0,
  soma DOUBLE DEFAULT 0,
  totalproduto DOUBLE DEFAULT 0,
  totalipi DOUBLE DEFAULT 0,
  frete DOUBLE DEFAULT 0,
  ciffob VARCHAR(2),
  desconto DOUBLE DEFAULT 0,
  boleto DOUBLE DEFAULT 0,
  complemento TEXT,
  presencial VARCHAR(2),
  especie VARCHAR(60),
  pesobruto DOUBLE DEFAULT 0,
  pesoliquido DOUBLE DEFAULT 0,
  numero_cartao VARCHAR(30),
  numnota VARCHAR(20),
  evento VARCHAR(30),
  observacao TEXT,
  entrega_nome VARCHAR(150),
  entrega_endereco VARCHAR(150),
  entrega_numero VARCHAR(20),
  entrega_bairro VARCHAR(100),
  entrega_cidade INT,
  entrega_cep VARCHAR(10),
  entrega_complemento VARCHAR(100),
  entrega_cnpj_cpf VARCHAR(20),
  cod_nota INT DEFAULT 0,
  cod_notaservico INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- An order line: tipo "S" a sale line; produto2 the equipment it belongs to; metro the
-- measure per unit (sale by measure); adicional its other expenses; ipi its IPI rate.
CREATE TABLE items_pedido (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  pedido INT NOT NULL,
  item INT DEFAULT 0,
  tipo CHAR(1) DEFAULT 'S',
  data DATE,
  produto INT DEFAULT 0,
  produto2 INT DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  metro DOUBLE DEFAULT 1,
  valor DOUBLE DEFAULT 0,
  desconto DOUBLE DEFAULT 0,
  adicional DOUBLE DEFAULT 0,
  totalbruto DOUBLE DEFAULT 0,
  total DOUBLE DEFAULT 0,
  ipi DOUBLE DEFAULT 0,
  fcp DOUBLE DEFAULT 0,
  fcpst DOUBLE DEFAULT 0,
  fcpstret DOUBLE DEFAULT 0,
  bonificacao CHAR(1) DEFAULT 'N',
  obs TEXT,
  serie INT DEFAULT 0,
  lote VARCHAR(50),
  vencimento DATE,
  dadosadicionais TEXT,
  KEY ix_items_pedido_pedido (pedido, item)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE parcelas_pedido (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  pedido INT NOT NULL,
  parcela INT DEFAULT 1,
  vencimento DATE,
  valor DOUBLE DEFAULT 0,
  empresa INT DEFAULT 0,
  KEY ix_parcelas_pedido_pedido (pedido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Payments of a movement (tipo "PEDIDO" or "ITEMS_ATENDIMENTO").
CREATE TABLE baixas_venda (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  movimento INT NOT NULL,
  tipo VARCHAR(30),
  empresa INT DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  form_pagto INT DEFAULT 0,
  condicao INT DEFAULT 0,
  cartao INT DEFAULT 0,
  numero_cartao VARCHAR(30),
  troco DOUBLE DEFAULT 0,
  data DATE,
  KEY ix_baixas_venda_movimento (movimento, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A receivable; movimento and tipo name the movement it came from.
CREATE TABLE ct_receber (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  cliente INT DEFAULT 0,
  movimento INT DEFAULT 0,
  tipo VARCHAR(30),
  valor DOUBLE DEFAULT 0,
  valor_recebido DOUBLE DEFAULT 0,
  vencimento DATE,
  forma_pagto INT DEFAULT 0,
  aliquota_inss DOUBLE DEFAULT 0,
  obs TEXT,
  cod_nota INT DEFAULT 0,
  cod_notaservico INT DEFAULT 0,
  nota VARCHAR(20),  -- the number of the NFC-e issued for it
  KEY ix_ct_receber_movimento (movimento, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Lines of a counter sale (cod): entregue is the quantity delivered, adicional a per-unit
-- addition, taxaentrega the sale's delivery fee; pedido the order it was drawn from.
CREATE TABLE items_atendimento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cod INT NOT NULL,
  pedido INT DEFAULT 0,
  data DATE,
  cliente INT DEFAULT 0,
  usuario INT DEFAULT 0,
  forma_pagto INT DEFAULT 0,
  numnota VARCHAR(20),
  produto INT DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  adicional DOUBLE DEFAULT 0,
  entregue DOUBLE DEFAULT 0,
  total DOUBLE DEFAULT 0,
  desconto DOUBLE DEFAULT 0,
  taxaentrega DOUBLE DEFAULT 0,
  status CHAR(1),
  obs TEXT,
  nota INT DEFAULT 0,
  KEY ix_items_atendimento_cod (cod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A purchase; documento is the supplier's document number, nota its document type.
CREATE TABLE compra (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  data DATE,
  cliente INT DEFAULT 0,
  documento VARCHAR(30),
  nota INT DEFAULT 0,
  condicao INT DEFAULT 0,
  forma_pagto INT DEFAULT 0,
  transportadora INT DEFAULT 0,
  soma DOUBLE DEFAULT 0,
  totalproduto DOUBLE DEFAULT 0,
  totalipi DOUBLE DEFAULT 0,
  frete DOUBLE DEFAULT 0,
  desconto DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE items_compra (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  compra INT NOT NULL,
  item INT DEFAULT 0,
  tipo CHAR(1),
  data DATE,
  produto INT DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  desconto DOUBLE DEFAULT 0,
  outrasdespesas DOUBLE DEFAULT 0,
  total DOUBLE DEFAULT 0,
  ipi DOUBLE DEFAULT 0,
  lote VARCHAR(50),
  vencimento DATE,
  obs TEXT,
  KEY ix_items_compra_compra (compra),
  KEY ix_items_compra_produto (produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE parcelas_compra (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  compra INT NOT NULL,
  parcela INT DEFAULT 1,
  vencimento DATE,
  valor DOUBLE DEFAULT 0,
  empresa INT DEFAULT 0,
  KEY ix_parcelas_compra_compra (compra)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE ordem_servico (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  -- The movement (pedido.codigo) the order is billed through, and what it works on: a
  -- client's equipment (equipamento.codigo) or a product with its series.
  pedido INT DEFAULT 0,
  equipamento INT DEFAULT 0,
  produto INT DEFAULT 0,
  serie INT DEFAULT 0,
  empresa INT DEFAULT 0,
  data DATE,
  cliente INT DEFAULT 0,
  nota INT DEFAULT 0,
  condicao INT DEFAULT 0,
  forma_pagto INT DEFAULT 0,
  soma DOUBLE DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A production order: the finished product and quantity, and the note that sent the raw
-- materials (cod_nota_remessa).
CREATE TABLE transformacao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  cliente INT DEFAULT 0,
  produto INT DEFAULT 0,
  quantidade_produzido DOUBLE DEFAULT 0,
  cod_nota_remessa INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Raw materials of a production order: tipo "S" for what leaves the stock.
CREATE TABLE items_transformacao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  transformacao INT NOT NULL,
  item INT DEFAULT 0,
  tipo CHAR(1),
  produto INT DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  KEY ix_items_transformacao (transformacao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE items_transferencia (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  transferencia INT NOT NULL,
  produto INT DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  cor INT DEFAULT 0,
  tamanho INT DEFAULT 0,
  KEY ix_items_transferencia (transferencia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE agenda (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  cliente INT DEFAULT 0,
  data DATE,
  cod_nota INT DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
