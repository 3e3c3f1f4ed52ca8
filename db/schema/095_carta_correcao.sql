-- The correction letters of the NF-e: one row per letter of a note, "F" once the tax
-- authority registered it with its sequence number, protocol, date and event XML.
CREATE TABLE cartacorrecao (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nota INT NOT NULL,
  data DATETIME,
  orgao INT DEFAULT 0,
  cnpj VARCHAR(20),
  usuario INT DEFAULT 0,
  empresa INT DEFAULT 0,
  correcao LONGTEXT,
  descricao VARCHAR(250),
  status CHAR(1) DEFAULT 'A',
  nseqevento INT,
  retorno LONGTEXT,
  xml LONGTEXT,
  protocolo VARCHAR(100),
  dataregistro DATETIME,
  KEY ix_cartacorrecao_nota (nota, status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
