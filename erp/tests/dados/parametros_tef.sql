-- The card-terminal settings of the ERP, which the shared schema does not model yet.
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
