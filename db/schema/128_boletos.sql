-- Banks, agencies and the boleto settings of collection accounts; cash and account days with
-- their postings; what the bank's answer writes back on a receivable.

CREATE TABLE IF NOT EXISTS banco (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  numero VARCHAR(5),  -- "756", "748", "033"...
  nome VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- numero: the agency, optionally followed by "-" and its check digit.
CREATE TABLE IF NOT EXISTS agencia (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  banco INT DEFAULT 0,
  numero VARCHAR(20),
  nome VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A collection account: conta is the number, "-" and the check digit; tipocobranca the
-- name of the bank kind ("cobBancoob"); tipomora 0 exempt, 1 percentages, 2 amounts from
-- monthly rates; pix_ambiente 0 test, other production; fornecedor the supplier of its fees.
ALTER TABLE conta_banco
  ADD COLUMN IF NOT EXISTS empresa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS multiempresa CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS agencia INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS conta VARCHAR(30),
  ADD COLUMN IF NOT EXISTS convenio VARCHAR(30),
  ADD COLUMN IF NOT EXISTS razao VARCHAR(150),
  ADD COLUMN IF NOT EXISTS cnpj VARCHAR(20),
  ADD COLUMN IF NOT EXISTS cep VARCHAR(10),
  ADD COLUMN IF NOT EXISTS endereco VARCHAR(150),
  ADD COLUMN IF NOT EXISTS numero VARCHAR(20),
  ADD COLUMN IF NOT EXISTS bairro VARCHAR(100),
  ADD COLUMN IF NOT EXISTS cidade VARCHAR(100),
  ADD COLUMN IF NOT EXISTS estado CHAR(2),
  ADD COLUMN IF NOT EXISTS telefone VARCHAR(30),
  ADD COLUMN IF NOT EXISTS carteira VARCHAR(10),
  ADD COLUMN IF NOT EXISTS modalidade VARCHAR(10),
  ADD COLUMN IF NOT EXISTS tipocobranca VARCHAR(40),
  ADD COLUMN IF NOT EXISTS layoutarquivo VARCHAR(10),
  ADD COLUMN IF NOT EXISTS localpagamento VARCHAR(150),
  ADD COLUMN IF NOT EXISTS tarifa_boleto DECIMAL(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS percentual_valor INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros DECIMAL(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS multa DECIMAL(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS diasprotesto INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS diasbaixa INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pix_client_id VARCHAR(200),
  ADD COLUMN IF NOT EXISTS pix_secret_key VARCHAR(200),
  ADD COLUMN IF NOT EXISTS pix_certificado_cer MEDIUMBLOB,
  ADD COLUMN IF NOT EXISTS pix_chaveprivada MEDIUMBLOB,
  ADD COLUMN IF NOT EXISTS pix_ambiente INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS boleto_workspace VARCHAR(60),
  ADD COLUMN IF NOT EXISTS boleto_sandbox CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS boleto_gerapix CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS fornecedor INT DEFAULT 0;

-- The boleto of a receivable: conta_boleto its collection account, id_integracao the bank's
-- registration (emptied when cancelled), status_boleto the bank's two-digit state.
ALTER TABLE ct_receber
  ADD COLUMN IF NOT EXISTS acrescimos DECIMAL(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros DECIMAL(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS descontocartao DECIMAL(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto DECIMAL(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS conta_boleto INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gerouboleto CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS id_integracao VARCHAR(100),
  ADD COLUMN IF NOT EXISTS nomeremessa VARCHAR(100),
  ADD COLUMN IF NOT EXISTS nosso_numero VARCHAR(30),
  ADD COLUMN IF NOT EXISTS nossonumero_aux VARCHAR(30),
  ADD COLUMN IF NOT EXISTS qrcode TEXT,
  ADD COLUMN IF NOT EXISTS data_baixa DATE,
  ADD COLUMN IF NOT EXISTS nomeretorno VARCHAR(100),
  ADD COLUMN IF NOT EXISTS conta_deposito INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS val_deposito DECIMAL(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS diferenca DECIMAL(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS status_boleto VARCHAR(5),
  ADD COLUMN IF NOT EXISTS log_integracao MEDIUMTEXT,
  ADD COLUMN IF NOT EXISTS descricao TEXT;

ALTER TABLE ct_pagar
  ADD COLUMN IF NOT EXISTS historico VARCHAR(20),
  ADD COLUMN IF NOT EXISTS descricao TEXT,
  ADD COLUMN IF NOT EXISTS usuario INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS centro_custo INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS competencia_inicial DATE,
  ADD COLUMN IF NOT EXISTS competencia_final DATE;

-- naocontralaaberturacaixa "S": cash days open and reopen without asking;
-- historico_conta_receber the history of received receivables.
ALTER TABLE parametros
  ADD COLUMN IF NOT EXISTS naocontralaaberturacaixa CHAR(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS databaseatendimento DATE,
  ADD COLUMN IF NOT EXISTS historico_conta_receber VARCHAR(20);

-- A cash day of a cash account; status "A" open, "F" closed.
CREATE TABLE IF NOT EXISTS mov_caixa (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  conta INT DEFAULT 0,
  data DATE,
  hora TIME,
  status CHAR(1) DEFAULT 'A',
  saldo_anterior DECIMAL(15,2) DEFAULT 0,
  saldo_total DECIMAL(15,2) DEFAULT 0,
  setor INT DEFAULT 0,
  usuario_iniciou INT DEFAULT 0,
  tot_cartao DECIMAL(15,2) DEFAULT 0,
  tot_cheque DECIMAL(15,2) DEFAULT 0,
  tot_boleto DECIMAL(15,2) DEFAULT 0,
  tot_dinheiro DECIMAL(15,2) DEFAULT 0,
  tot_duplicata DECIMAL(15,2) DEFAULT 0,
  tot_deposito DECIMAL(15,2) DEFAULT 0,
  KEY ix_mov_caixa_conta (conta, data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A day of a bank account, with the same columns; tot_dinheiro is its running total.
CREATE TABLE IF NOT EXISTS mov_conta LIKE mov_caixa;

-- Postings: valor signed (debits negative), cred_deb "C"/"D"; estornado "S" marks a reversal.
CREATE TABLE IF NOT EXISTS lanca_caixa (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  conta INT DEFAULT 0,
  empresa INT DEFAULT 0,
  data DATE,
  hora TIME,
  mov_caixa INT DEFAULT 0,
  historico VARCHAR(20),
  valor DECIMAL(15,2) DEFAULT 0,
  cred_deb CHAR(1),
  conciliado CHAR(1) DEFAULT 'N',
  forma_pagto INT DEFAULT 0,
  movimento VARCHAR(30),
  tipo VARCHAR(40),
  usuario INT DEFAULT 0,
  descricao TEXT,
  conta_destino INT DEFAULT 0,
  estornado CHAR(1),
  centro_custo INT DEFAULT 0,
  movimento2 INT DEFAULT 0,
  KEY ix_lanca_caixa_mov (mov_caixa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS lanca_conta (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  empresa INT DEFAULT 0,
  conta INT DEFAULT 0,
  data DATE,
  hora TIME,
  mov_conta INT DEFAULT 0,
  historico VARCHAR(20),
  valor DECIMAL(15,2) DEFAULT 0,
  cred_deb CHAR(1),
  conciliado CHAR(1) DEFAULT 'N',
  forma_pagto INT DEFAULT 0,
  movimento VARCHAR(30),
  tipo VARCHAR(40),
  usuario INT DEFAULT 0,
  descricao TEXT,
  conta_destino INT DEFAULT 0,
  centro_custo INT DEFAULT 0,
  movimento2 INT DEFAULT 0,
  bloqueado CHAR(1),
  KEY ix_lanca_conta_conta (conta, data),
  KEY ix_lanca_conta_movimento (movimento, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
