-- The send journal's events (emission/envio_nota.h): one row per event identifier sent to an
-- authority about a document row (tabela, registro), with the exact signed message. pendente
-- is S from the moment the event is written here, before it goes out, until the authority's
-- answer about it is recorded (cstat, motivo, protocolo, xml_retorno).
CREATE TABLE envio_evento (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  tabela VARCHAR(30) NOT NULL,
  registro INT NOT NULL,
  chave VARCHAR(60) NOT NULL,
  id_evento VARCHAR(80) NOT NULL,
  tipo VARCHAR(10) NOT NULL,
  sequencia INT NOT NULL DEFAULT 1,
  xml LONGTEXT NOT NULL,
  pendente CHAR(1) NOT NULL DEFAULT 'S',
  cstat INT,
  motivo TEXT,
  protocolo VARCHAR(60),
  xml_retorno LONGTEXT,
  data_envio DATETIME NOT NULL,
  data_resposta DATETIME,
  UNIQUE KEY ux_envio_evento (tabela, id_evento),
  KEY ix_envio_evento_pendente (tabela, pendente, registro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
