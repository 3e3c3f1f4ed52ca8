-- Receivables and payables as the instalment generation writes them. status "A" open, "F"
-- settled; a zero date (0000-00-00) in data_recebimento / data_pagamento means not paid.
-- conta_dinheiro / contadinheiro: the cash account (conta_banco.codigo) a settled row went to.
ALTER TABLE ct_receber
  ADD COLUMN IF NOT EXISTS geracomissao CHAR(1),
  ADD COLUMN IF NOT EXISTS alterando CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS conta_dinheiro INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS setor INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data DATE,
  ADD COLUMN IF NOT EXISTS parcela INT DEFAULT 1,
  ADD COLUMN IF NOT EXISTS lote INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_original DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_recebimento DATE,
  ADD COLUMN IF NOT EXISTS valor_cartao DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS val_dinheiro DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS descontocartao DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desccartao DOUBLE DEFAULT 0,  -- card discount, a percentage
  ADD COLUMN IF NOT EXISTS status CHAR(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS condicao INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS historico INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS descricao TEXT,  -- the boleto answers append to it
  ADD COLUMN IF NOT EXISTS centro_custo INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS numero_cartao VARCHAR(30),
  ADD COLUMN IF NOT EXISTS convenio INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ordem_servico INT DEFAULT 0;

ALTER TABLE ct_pagar
  ADD COLUMN IF NOT EXISTS alterando CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS nota VARCHAR(20),
  ADD COLUMN IF NOT EXISTS conta INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS contadinheiro INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo VARCHAR(30),
  ADD COLUMN IF NOT EXISTS data DATE,
  ADD COLUMN IF NOT EXISTS vencimento_original DATE,
  ADD COLUMN IF NOT EXISTS parcela INT DEFAULT 1,
  ADD COLUMN IF NOT EXISTS movimento INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_pagamento DATE,
  ADD COLUMN IF NOT EXISTS valor_pago DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valdinheiro DOUBLE DEFAULT 0,
  ADD COLUMN IF NOT EXISTS status CHAR(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS condicao INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS forma_pagto INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS historico INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS descricao TEXT,  -- the boleto answers append to it
  ADD COLUMN IF NOT EXISTS contacontabil INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS setor INT DEFAULT 0,
  ADD INDEX IF NOT EXISTS ix_ct_pagar_movimento (movimento, tipo);

-- A payable's share of a cost centre; percentual 0..100 of what was paid.
CREATE TABLE IF NOT EXISTS centro_custo_pagar (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ct_pagar INT NOT NULL,
  centro_custo INT DEFAULT 0,
  valor DOUBLE DEFAULT 0,
  valor_pago DOUBLE DEFAULT 0,
  percentual DOUBLE DEFAULT 0,
  KEY ix_centro_custo_pagar_ct_pagar (ct_pagar)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Instalments of the other movements, as parcelas_pedido and parcelas_compra.
CREATE TABLE IF NOT EXISTS parcelas_consigna_saida (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  consigna_saida INT NOT NULL,
  parcela INT DEFAULT 1,
  vencimento DATE,
  valor DOUBLE DEFAULT 0,
  empresa INT DEFAULT 0,
  KEY ix_parcelas_consigna_saida (consigna_saida)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS parcelas_reserva (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  reserva INT NOT NULL,
  parcela INT DEFAULT 1,
  vencimento DATE,
  valor DOUBLE DEFAULT 0,
  empresa INT DEFAULT 0,
  KEY ix_parcelas_reserva (reserva)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS parcelas_ordem_servico (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ordem INT NOT NULL,
  parcela INT DEFAULT 1,
  vencimento DATE,
  valor DOUBLE DEFAULT 0,
  empresa INT DEFAULT 0,
  KEY ix_parcelas_ordem_servico (ordem)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS parcelas_consigna_entrada (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  consigna_entrada INT NOT NULL,
  parcela INT DEFAULT 1,
  vencimento DATE,
  valor DOUBLE DEFAULT 0,
  empresa INT DEFAULT 0,
  KEY ix_parcelas_consigna_entrada (consigna_entrada)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
