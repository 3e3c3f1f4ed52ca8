-- What the shared ERP routines read and write: postal codes, districts and cities made on
-- the fly, client checks, advances and credits, payment conditions with interest, movement
-- type switches, invoice runs, barcodes, client prices, required fields and due days.
-- Columns are added only when missing, so another area's file may add the same ones.

-- The ERP's own postal codes: cep holds digits only; bairro and cidade are codes.
CREATE TABLE IF NOT EXISTS cep (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cep VARCHAR(8) NOT NULL,
  nome VARCHAR(150),
  complemento VARCHAR(100),
  bairro INT DEFAULT 0,
  cidade INT DEFAULT 0,
  KEY ix_cep_cep (cep)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

ALTER TABLE bairro
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS quadrante INT DEFAULT 0,
  ADD KEY IF NOT EXISTS ix_bairro_nome (nome);

ALTER TABLE cidade
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0,
  ADD KEY IF NOT EXISTS ix_cidade_nome (nome, uf);

-- The delivery address ("_e"), the fax number and an employee's largest discount (percent
-- of the document; 0 means no limit).
ALTER TABLE cliente
  ADD COLUMN IF NOT EXISTS fax VARCHAR(30),
  ADD COLUMN IF NOT EXISTS endereco_e VARCHAR(150),
  ADD COLUMN IF NOT EXISTS bairro_e INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cidade_e INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cep_e VARCHAR(10),
  ADD COLUMN IF NOT EXISTS desconto_maximo DOUBLE DEFAULT 0;

-- status 0: the restriction is open.
CREATE TABLE IF NOT EXISTS cliente_restricao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cliente INT NOT NULL,
  descricao TEXT,
  status INT DEFAULT 0,
  KEY ix_cliente_restricao_cliente (cliente, status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- cadastrounico "N": one number may be registered once as client and once as supplier;
-- controlarestricoes 1 shows a client's open restriction; credito_coeficiente the share of a
-- purchase that becomes credit; exige_dado_cliente "N" switches the client data check off;
-- preconoproduto "S": without a price table the product's cost is its price.
ALTER TABLE parametros
  ADD COLUMN IF NOT EXISTS cadastrounico CHAR(1) DEFAULT 'S',
  ADD COLUMN IF NOT EXISTS controlarestricoes INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS credito_coeficiente DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS exige_dado_cliente CHAR(1) DEFAULT 'S',
  ADD COLUMN IF NOT EXISTS preconoproduto CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS fax VARCHAR(30);

-- A payment received ahead (status "F": available) and each use of it by a movement.
CREATE TABLE IF NOT EXISTS adiantamento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cliente INT NOT NULL DEFAULT 0,
  empresa INT DEFAULT 0,
  data DATE,
  status CHAR(1) DEFAULT 'F',
  valor DOUBLE DEFAULT 0,
  saldo_anterior DOUBLE DEFAULT 0,
  utilizado DOUBLE DEFAULT 0,
  saldo DOUBLE DEFAULT 0,
  KEY ix_adiantamento_cliente (cliente, status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS items_adiantamento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  adiantamento INT NOT NULL,
  valor DOUBLE DEFAULT 0,
  movimento INT DEFAULT 0,
  tipo VARCHAR(30),
  data DATE,
  empresa INT DEFAULT 0,
  KEY ix_items_adiantamento_adiantamento (adiantamento),
  KEY ix_items_adiantamento_movimento (movimento, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Loyalty credit earned by a purchase (valor_compra) of a movement.
CREATE TABLE IF NOT EXISTS creditos (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  data DATE,
  hora TIME,
  cliente INT DEFAULT 0,
  empresa INT DEFAULT 0,
  valor_compra DOUBLE DEFAULT 0,
  credito DOUBLE DEFAULT 0,
  movimento INT DEFAULT 0,
  tipo VARCHAR(30),
  KEY ix_creditos_movimento (movimento, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS ct_pagar (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  cliente INT DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  vencimento DATE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The last advance a movement used.
ALTER TABLE pedido ADD COLUMN IF NOT EXISTS adiantamento INT DEFAULT 0;
ALTER TABLE compra
  ADD COLUMN IF NOT EXISTS adiantamento INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS nota_importada INT;
ALTER TABLE ct_receber ADD COLUMN IF NOT EXISTS adiantamento INT DEFAULT 0;
ALTER TABLE ct_pagar ADD COLUMN IF NOT EXISTS adiantamento INT DEFAULT 0;

-- Interest of a condition: juros_tipo "V" a fixed value, "I" a value per unit of the
-- caller's factor, anything else a percentage. Its instalments come in ordem, each periodo
-- days after the previous due date (the first after the base date).
ALTER TABLE condicao
  ADD COLUMN IF NOT EXISTS juros DECIMAL(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros_tipo VARCHAR(2) DEFAULT 'P';
ALTER TABLE items_condicao
  ADD COLUMN IF NOT EXISTS ordem INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS periodo INT DEFAULT 0;
ALTER TABLE parcelas_pedido ADD COLUMN IF NOT EXISTS dia INT;

-- The switches of a movement type: 1 on, anything else off.
ALTER TABLE tipomovimento
  ADD COLUMN IF NOT EXISTS geranota INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geraestoque INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gerafinanceiro INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geraproducao INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geraboleto INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geracontabil INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS podefaturar INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geracomissaoavista INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geracomissaoaprazo INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS controlaexpedicao INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gerafinanceirorepresentante INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geranotasomenteencerrados INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS retornacustovalorvenda INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gerapedidofabrica INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gerafinanceirofrete INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geracredito INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS geranotaservico INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS separacaoporlote INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS naogeraestoquelinha INT DEFAULT 0;

-- The lines of an invoice run over orders (pedido) or purchases (compra).
CREATE TABLE IF NOT EXISTS items_fatura (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  fatura INT NOT NULL,
  pedido INT DEFAULT 0,
  compra INT DEFAULT 0,
  item INT DEFAULT 0,
  produto INT DEFAULT 0,
  quantidade DOUBLE DEFAULT 0,
  KEY ix_items_fatura_fatura (fatura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
ALTER TABLE items_pedido ADD COLUMN IF NOT EXISTS quant_faturada DOUBLE DEFAULT 0;
ALTER TABLE items_compra ADD COLUMN IF NOT EXISTS quant_faturada DOUBLE DEFAULT 0;

-- A client's own price of a product.
CREATE TABLE IF NOT EXISTS prod_clie (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  produto INT NOT NULL,
  cliente INT NOT NULL,
  valor DOUBLE DEFAULT 0,
  KEY ix_prod_clie_produto (produto, cliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Columns (c1) that a table or screen requires.
CREATE TABLE IF NOT EXISTS campo_obrigatorio (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tabela VARCHAR(60) NOT NULL,
  c1 VARCHAR(60),
  KEY ix_campo_obrigatorio_tabela (tabela)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

ALTER TABLE pais ADD COLUMN IF NOT EXISTS cod_pais VARCHAR(4);

-- A client's due day (dia) for purchases made between the days inicial and final.
CREATE TABLE IF NOT EXISTS venc_cliente (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cliente INT NOT NULL,
  inicial INT DEFAULT 1,
  final INT DEFAULT 31,
  dia INT DEFAULT 1,
  KEY ix_venc_cliente_cliente (cliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
