-- What the ERP's dialogs read beside the screens' own tables: the client summary's client
-- columns, observations and receivables columns, the document links' owners and titles, the
-- small lookup windows' adjustment codes and standard messages, the card-terminal settings.

ALTER TABLE cliente
  ADD COLUMN IF NOT EXISTS rg VARCHAR(20),
  ADD COLUMN IF NOT EXISTS contato VARCHAR(100),
  ADD COLUMN IF NOT EXISTS fax VARCHAR(30),
  ADD COLUMN IF NOT EXISTS geranota CHAR(1),
  ADD COLUMN IF NOT EXISTS representante CHAR(1),
  ADD COLUMN IF NOT EXISTS login_internet VARCHAR(60),
  ADD COLUMN IF NOT EXISTS tela_entrega VARCHAR(20),
  ADD COLUMN IF NOT EXISTS tipo_calculo VARCHAR(20),
  ADD COLUMN IF NOT EXISTS envia_foto CHAR(1),
  ADD COLUMN IF NOT EXISTS obriga_doc_entrega CHAR(1),
  ADD COLUMN IF NOT EXISTS define_entregador CHAR(1),
  ADD COLUMN IF NOT EXISTS utilizacoleta CHAR(1),
  ADD COLUMN IF NOT EXISTS adminternet CHAR(1),
  ADD COLUMN IF NOT EXISTS ultiliza_credito CHAR(1),
  ADD COLUMN IF NOT EXISTS mostra_totais CHAR(1),
  ADD COLUMN IF NOT EXISTS utiliza_roterizacao CHAR(1),
  ADD COLUMN IF NOT EXISTS cep_e VARCHAR(10),
  ADD COLUMN IF NOT EXISTS endereco_e VARCHAR(150),
  ADD COLUMN IF NOT EXISTS numero_e VARCHAR(20),
  ADD COLUMN IF NOT EXISTS bairro_e INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cidade_e INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS observacao TEXT,
  ADD COLUMN IF NOT EXISTS pagina VARCHAR(150),
  ADD COLUMN IF NOT EXISTS aceite_contrato CHAR(1),
  ADD COLUMN IF NOT EXISTS concorda CHAR(1);

ALTER TABLE pais ADD COLUMN IF NOT EXISTS cod_pais VARCHAR(4);

ALTER TABLE ct_receber
  ADD COLUMN IF NOT EXISTS status CHAR(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS data DATE,
  ADD COLUMN IF NOT EXISTS parcela INT DEFAULT 0;

CREATE TABLE IF NOT EXISTS obs_cliente (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cliente INT NOT NULL,
  obs TEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

ALTER TABLE fotos
  ADD COLUMN IF NOT EXISTS nome VARCHAR(500),
  ADD COLUMN IF NOT EXISTS data DATE,
  ADD COLUMN IF NOT EXISTS combo_consorcio INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS equipamento INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ordem_servico INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS subgrupo INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS atributo1 INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS producao INT DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pedido INT DEFAULT 0;

ALTER TABLE mensagenspadrao
  ADD COLUMN IF NOT EXISTS tipo VARCHAR(20),
  ADD COLUMN IF NOT EXISTS descricao VARCHAR(100);

CREATE TABLE IF NOT EXISTS codigo_ajuste (
  codigo VARCHAR(20) NOT NULL PRIMARY KEY,
  descricao VARCHAR(1000)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS parametros_tef (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  gerenciador INT DEFAULT 0,
  qrcode INT DEFAULT 0,
  imprimir_viacliente INT DEFAULT 0,
  confirma_pendente INT DEFAULT 0,
  pendencia_inicializacao INT DEFAULT 0,
  auto_atendimento CHAR(1),
  imprime_reduzido CHAR(1),
  auto_confirma_pendente CHAR(1),
  suporta_desconto CHAR(1),
  suporta_saque CHAR(1),
  endereco_servidor VARCHAR(200),
  senha_tecnica VARCHAR(50)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
